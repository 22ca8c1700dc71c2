// The symptom diary as its users are told it, for the tests to hold the page against: the
// questions in the order they are asked and kept, the words of each grade, a day as it is
// written, what the page says once an answer is kept, the scores as EAACI defines them (the mean
// of the six symptoms; that plus the medication step), and the file as it is promised.
import { dayOrdinal, months } from './written_overview.js';

export const questions = [
  ['sneezing', 'Кихане'], ['runny-nose', 'Течащ нос'], ['blocked-nose', 'Запушен нос'], ['itchy-nose', 'Сърбеж в носа'],
  ['itchy-eyes', 'Сърбящи или зачервени очи'], ['watery-eyes', 'Сълзящи очи'], ['chest', 'Кашлица, хрипове или задух'],
  ['medication', 'Лекарства'],
];
export const severities = ['Няма', 'Леко', 'Умерено', 'Силно'];
export const steps = ['Без лекарства', 'Антихистамин', 'Кортикостероиден спрей за нос', 'Кортикостероид през устата'];
export const gradeWords = (question, grade) => (question === questions.length - 1 ? steps : severities)[grade];

const nbsp = '\u00A0';
// "20 май 2027 г.", the day kept on the line of its month and the year of its "г.".
export const writtenDay = (iso) => {
  const [y, m, d] = iso.split('-').map(Number);
  return `${d}${nbsp}${months[m - 1]} ${y}${nbsp}г.`;
};
// A day as a voice says it, "двадесети май", and what the page says once an answer is kept.
export const spokenDay = (iso) => {
  const [, m, d] = iso.split('-').map(Number);
  return `${dayOrdinal(d)} ${months[m - 1]}`;
};
export const saved = (iso, question, grade) => `Записано за ${spokenDay(iso)}, ${questions[question][1]}, ${gradeWords(question, grade)}.`;

export const symptomScore = (answers) => answers.slice(0, 6).reduce((a, b) => a + b, 0) / 6;
export const combinedScore = (answers) => symptomScore(answers) + answers[7];
// Two decimals after a point, as the file has them.
export const hundredths = (value) => (Math.round(value * 100) / 100).toFixed(2);

export const fileHeader = '\uFEFFДата,Кихане,Течащ нос,Запушен нос,Сърбеж в носа,Сърбящи или зачервени очи,Сълзящи очи,'
  + '"Кашлица, хрипове или задух",Лекарства,Симптоми (среден бал),Общ бал (симптоми и лекарства)\r\n';
export const fileRow = (iso, answers) => `${iso},${answers.join(',')},${hundredths(symptomScore(answers))},${hundredths(combinedScore(answers))}\r\n`;
// The file of the days {iso: answers}, in order of date.
export const fileOf = (days) => fileHeader + Object.keys(days).sort().map((iso) => fileRow(iso, days[iso])).join('');
export const fileName = 'dnevnik-na-simptomite.csv';
