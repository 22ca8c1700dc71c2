/*
 * Scores the days of a diary, averages them by half-month and by plant season, turns them into CSV
 * text and back, and words the results in Bulgarian. Scores stay whole sixths until a mean or a
 * text is needed, so the sums carry no rounding. Writing passes through byDate, isEntry and
 * rowFields; reading checks the encoding, splits the text into records and holds them against the
 * same headerFields and rowFields, which ties the two directions together. No state is kept
 * between calls. A file is read whole or refused with a CsvError, which refusalWords turns into a
 * sentence.
 */
#include "diary.hpp"

#include "short_sort.hpp"

#include "seasons.hpp"
#include "words.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace pollen::diary {

// The year is held to four digits because isoDate does not pad it and dateFromIso takes exactly
// ten characters. A day that does not exist, such as 29 February 2027, fails through the -1 of
// periodOfDate.
bool isEntry(const Entry &entry) noexcept
{
    if (!isPeriod(periodOfDate(entry.date)) || entry.date.year < 1000 || entry.date.year > 9999)
        return false;
    return std::all_of(entry.answers.begin(), entry.answers.end(), isGrade);
}

// Adds the first symptomCount answers, so the symptom questions must stay at the front. Answers 1,
// 2, 0, 3, 1, 2 give 9 sixths, a score of 1.50.
Score symptomScore(const Entry &entry) noexcept
{
    int sum = 0;
    for (int symptom = 0; symptom < symptomCount; ++symptom)
        sum += entry.answers[static_cast<std::size_t>(symptom)];
    return {sum}; // the mean of six, in sixths
}

// The grade is scaled to sixths so that it can be added to the symptom score in whole numbers:
// grade 2 becomes 12.
Score medicationScore(const Entry &entry) noexcept
{
    return {entry.answers[medicationQuestion] * scoreDivisor};
}

// With 9 sixths of symptoms and medication grade 2 this is 9 + 12 = 21 sixths, or 3.50.
Score combinedScore(const Entry &entry) noexcept
{
    return {symptomScore(entry).sixths + medicationScore(entry).sixths};
}

// Sums each half-month in whole sixths and divides once at the end. Entries are taken as they
// come: their order does not matter, and two entries for one date count as two days.
std::array<HalfMonthSummary, periodCount> halfMonthSummaries(std::span<const Entry> entries)
{
    std::array<int, periodCount> symptoms{};
    std::array<int, periodCount> medication{};
    std::array<HalfMonthSummary, periodCount> out{};
    for (const Entry &entry : entries) {
        const int period = periodOfDate(entry.date);
        // A date that does not exist has period -1, which must not become an index.
        if (!isPeriod(period))
            continue;
        const auto at = static_cast<std::size_t>(period);
        ++out[at].days;
        symptoms[at] += symptomScore(entry).sixths;
        medication[at] += medicationScore(entry).sixths;
    }
    for (std::size_t at = 0; at < out.size(); ++at) {
        // A half-month without days keeps its initial values; dividing here would be by zero.
        if (out[at].days == 0)
            continue;
        // Turns a sum of sixths into a mean per day: two days of 9 and 3 sixths give 12 / (6 * 2)
        // = 1.0.
        const double sixthsPerDay = static_cast<double>(scoreDivisor) * out[at].days;
        out[at].symptoms = symptoms[at] / sixthsPerDay;
        out[at].medication = medication[at] / sixthsPerDay;
    }
    return out;
}

// For each plant, splits the days by whether the plant's level in their half-month is above zero,
// and compares the mean symptom score of the two groups. Medication plays no part.
std::vector<PlantMatch> plantMatches(std::span<const Entry> entries, PlantSet plants)
{
    std::vector<PlantMatch> out;
    // The limit counts all entries passed in, before those with impossible dates are skipped
    // below.
    if (static_cast<int>(entries.size()) < leastDaysToMatch)
        return out;
    for (const int row : plantRows(plants == noPlants ? allPlants : plants)) {
        const Levels levels = plantLevels(row);
        long long inSum = 0;
        long long outSum = 0;
        PlantMatch match{.row = row};
        for (const Entry &entry : entries) {
            const int period = periodOfDate(entry.date);
            if (!isPeriod(period))
                continue;
            const bool active = levels[static_cast<std::size_t>(period)] > 0;
            (active ? inSum : outSum) += symptomScore(entry).sixths;
            ++(active ? match.inSeasonDays : match.outOfSeasonDays);
        }
        // With all days on one side there is nothing to compare and one mean would divide by zero,
        // so the plant is left out. The result can therefore hold fewer plants than were asked
        // for.
        if (match.inSeasonDays == 0 || match.outOfSeasonDays == 0)
            continue;
        match.inSeason = static_cast<double>(inSum) / (static_cast<double>(scoreDivisor) * match.inSeasonDays);
        match.outOfSeason = static_cast<double>(outSum) / (static_cast<double>(scoreDivisor) * match.outOfSeasonDays);
        out.push_back(match);
    }
    // Compared exactly, in sixths over the days, so that equal differences tie whatever the rounding.
    const auto key = [](const PlantMatch &m) { return m.difference(); };
    // The largest difference comes first; where two differences are within 1e-9 of each other, the
    // plant with more days in season leads.
    sortShortList(out, [&key](const PlantMatch &a, const PlantMatch &b) {
        const double da = key(a);
        const double db = key(b);
        if (std::abs(da - db) > 1e-9)
            return da > db;
        return a.inSeasonDays > b.inSeasonDays;
    });
    return out;
}

namespace {

bool before(const Date &a, const Date &b)
{
    if (a.year != b.year)
        return a.year < b.year;
    if (a.month != b.month)
        return a.month < b.month;
    return a.day < b.day;
}

// Gives std::map the calendar order for its Date keys, since Date itself defines only equality.
struct DateOrder {
    bool operator()(const Date &a, const Date &b) const { return before(a, b); }
};

} // namespace

// Returns the days in ascending order with one entry per date. When a date repeats, the entry that
// stands later in the input wins, because insert_or_assign overwrites the earlier one.
std::vector<Entry> byDate(std::span<const Entry> entries)
{
    std::map<Date, Entry, DateOrder> days;
    for (const Entry &entry : entries)
        days.insert_or_assign(entry.date, entry);
    std::vector<Entry> out;
    out.reserve(days.size());
    for (const auto &[date, entry] : days)
        out.push_back(entry);
    return out;
}

std::vector<Entry> merged(std::span<const Entry> kept, std::span<const Entry> taken)
{
    // The order of the two parts decides conflicts: taken is appended after kept, so byDate lets a
    // taken day replace the kept day of the same date.
    std::vector<Entry> all(kept.begin(), kept.end());
    all.insert(all.end(), taken.begin(), taken.end());
    return byDate(all);
}

// Month and day are padded, the year is not: 4 May 2027 gives 2027-05-04. Years from 1000 to 9999
// keep the text at the ten characters that dateFromIso reads.
std::string isoDate(const Date &date)
{
    return std::to_string(date.year) + '-' + zeroPadded(date.month, 2) + '-' + zeroPadded(date.day, 2);
}

namespace {

// A score with two decimals: "1.50" in the file, "1,50" for people. A mean of sixths is never
// half a hundredth, so rounding to the nearest gives the same as exact arithmetic.
std::string decimal(double score, char point)
{
    // Working in whole hundredths lets the rounding carry into the whole part. 7 sixths are
    // 1.1667, so 117 hundredths, written as 1 and 17; the padding keeps 1.05 from becoming 1.5.
    const long long hundredths = std::llround(score * 100);
    std::string out = std::to_string(hundredths / 100);
    out += point;
    out += zeroPadded(static_cast<int>(hundredths % 100), 2);
    return out;
}

// A field as RFC 4180 writes it: in quotes where it holds a comma, a quote or a line break.
std::string field(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        // A quote inside a quoted field is doubled, which records undoes when reading.
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// The column order of the file: the date, the questions, then the scores. rowFields must put its
// values in the same order, because readCsv finds fields by position.
std::vector<std::string> headerFields()
{
    std::vector<std::string> out{std::string(dateColumn)};
    for (const Question &question : questions)
        out.emplace_back(question.name);
    for (const std::string_view column : scoreColumns)
        out.emplace_back(column);
    return out;
}

// Used for writing and, in readCsv, for recomputing the scores of a row. A change in the format
// here also changes which files are accepted.
std::vector<std::string> rowFields(const Entry &entry)
{
    std::vector<std::string> out{isoDate(entry.date)};
    for (const int answer : entry.answers)
        out.push_back(std::to_string(answer));
    out.push_back(decimal(symptomScore(entry).value(), '.'));
    out.push_back(decimal(combinedScore(entry).value(), '.'));
    return out;
}

void putRow(std::string &out, const std::vector<std::string> &fields)
{
    for (std::size_t n = 0; n < fields.size(); ++n) {
        if (n > 0)
            out += ',';
        out += field(fields[n]);
    }
    // The last row gets its line end too; records refuses a text whose last record lacks it.
    out += csvLineEnd;
}

} // namespace

// An empty diary still gives the byte order mark and the header, and readCsv accepts such a text
// as a diary with no days.
std::string csv(std::span<const Entry> entries)
{
    std::string out(byteOrderMark);
    putRow(out, headerFields());
    // Sorted and without repeats, as readCsv demands; entries that fail isEntry are left out
    // silently.
    for (const Entry &entry : byDate(entries))
        if (isEntry(entry))
            putRow(out, rowFields(entry));
    return out;
}

namespace {

// Where the first byte that is not well-formed UTF-8 stands, or npos.
std::size_t firstNotUtf8(std::string_view text)
{
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    // Goes from one lead byte to the next. A broken sequence is reported at its lead byte, not at
    // the byte that breaks it.
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char lead = byte(at);
        std::size_t length = 0;
        // The bounds for the second byte, narrowed below for some leads; later bytes use the full
        // range 80 to BF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After E0 a second byte below A0 would spell a character that fits in two bytes; such
            // overlong forms are not well-formed. C0 and C1 are missing from the leads above for
            // the same reason.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 needs 90 or more to rule out overlong forms, and F4 at most 8F to stay within
            // U+10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else
            return at;
        // A sequence cut off by the end of the text is refused before its missing bytes would be
        // read.
        if (at + length > text.size())
            return at;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = byte(at + k);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return at;
        }
        at += length;
    }
    return std::string_view::npos;
}

// The line is where the record begins, counted from 1. A quoted line break makes later records
// start further down than their number in the list.
struct Record {
    int line = 0;
    std::vector<std::string> fields;
};

// The records of RFC 4180 text after its byte order mark, or where it breaks the form: each
// record ends in CR LF, a quoted field ends with its quote, then a comma or the line's end.
std::optional<CsvError> records(std::string_view text, std::vector<Record> &out)
{
    // Each pass of the outer loop reads one record and ends just after its line end, so a final CR
    // LF adds no empty record. A blank line between rows does become a record, with one empty
    // field.
    int line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        Record record{.line = line, .fields = {}};
        for (;;) {
            std::string value;
            const int column = static_cast<int>(record.fields.size()) + 1;
            if (at < text.size() && text[at] == '"') {
                ++at;
                for (;;) {
                    // The text ended inside the quotes. The line reported is where the record
                    // began, since the open quote may have swallowed many lines after it.
                    if (at >= text.size())
                        return CsvError{Refusal::quote, record.line, column, {}};
                    if (text[at] == '"') {
                        // Two quotes in a row stand for one and the field goes on; a single one
                        // closes it. So "a""b" reads as a"b.
                        if (at + 1 < text.size() && text[at + 1] == '"') {
                            value += '"';
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    if (text[at] == '\n')
                        ++line;
                    value += text[at++];
                }
                if (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n')
                    return CsvError{Refusal::quote, line, column, {}};
            } else {
                while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
                    // A quote may only open a field: ab"c is refused instead of being taken
                    // literally.
                    if (text[at] == '"')
                        return CsvError{Refusal::quote, line, column, {}};
                    value += text[at++];
                }
            }
            record.fields.push_back(std::move(value));
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            // At the end of the text substr gives an empty view, so a missing last line end is
            // refused here as well. So is a lone CR or LF. Column 0 means the error belongs to the
            // whole line.
            if (text.substr(at, csvLineEnd.size()) != csvLineEnd)
                return CsvError{Refusal::lineEnd, line, 0, {}};
            at += csvLineEnd.size();
            ++line;
            break;
        }
        out.push_back(std::move(record));
    }
    return std::nullopt;
}

// A whole number from 0 to 3, written as one digit.
std::optional<int> gradeOf(std::string_view text)
{
    // Exactly one character is accepted, so "02", "+2" and " 2" are refused.
    if (text.size() != 1 || text[0] < '0' + leastGrade || text[0] > '0' + mostGrade)
        return std::nullopt;
    return text[0] - '0';
}

std::optional<int> digits(std::string_view text)
{
    int value = 0;
    // from_chars would take a leading minus, so the characters are checked first. An empty text
    // passes this loop and is refused by from_chars.
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

// Accepts only the fixed form with dashes at positions 4 and 7, and only days that exist:
// 2027-02-28 is read, 2027-02-29 and 2027-2-28 are not.
std::optional<Date> dateFromIso(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const std::optional<int> year = digits(text.substr(0, 4));
    const std::optional<int> month = digits(text.substr(5, 2));
    const std::optional<int> day = digits(text.substr(8, 2));
    if (!year || !month || !day)
        return std::nullopt;
    const Date date{*year, *month, *day};
    if (!isPeriod(periodOfDate(date)) || date.year < 1000)
        return std::nullopt;
    return date;
}

namespace {

// What stood in a field, shortened for a message.
std::string shown(std::string_view text)
{
    constexpr std::size_t longest = 40;
    if (text.size() <= longest)
        return std::string(text);
    std::size_t cut = longest;
    // text[cut] is the first byte dropped. If it continues a letter, the cut moves back to that
    // letter's lead byte, so a two-byte letter in bytes 39 and 40 is dropped whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U)
        --cut; // not inside a letter
    return std::string(text.substr(0, cut)) + "…";
}

} // namespace

// Stops at the first error and then returns no entries, even if earlier rows were good. The checks
// run from the encoding to the form, the header and the rows, each relying on those before it.
CsvRead readCsv(std::string_view text)
{
    const auto refused = [](CsvError error) { return CsvRead{{}, std::move(error)}; };
    if (const std::size_t bad = firstNotUtf8(text); bad != std::string_view::npos) {
        const std::string_view head = text.substr(0, bad);
        // The text is not split into records yet, so the place is estimated from the line breaks
        // and commas before the bad byte; a comma inside quotes counts as well.
        const int line = 1 + static_cast<int>(std::count(head.begin(), head.end(), '\n'));
        const std::size_t lineStart = head.rfind('\n') == std::string_view::npos ? 0 : head.rfind('\n') + 1;
        const std::string_view inLine = head.substr(lineStart);
        const int column = 1 + static_cast<int>(std::count(inLine.begin(), inLine.end(), ','));
        return refused({Refusal::notUtf8, line, column, {}});
    }
    if (!text.starts_with(byteOrderMark))
        return refused({Refusal::noByteOrderMark, 1, 1, {}});
    text.remove_prefix(byteOrderMark.size());
    if (text.empty())
        return refused({Refusal::empty, 1, 0, {}});

    std::vector<Record> rows;
    if (const std::optional<CsvError> error = records(text, rows))
        return refused(*error);

    const std::vector<std::string> header = headerFields();
    // The text is not empty here, so records without an error has given at least one row.
    const Record &first = rows.front();
    for (std::size_t n = 0; n < header.size(); ++n) {
        // A missing column is compared as an empty text, so a short header is refused by the name
        // it lacks; extra columns are caught after the loop.
        const std::string found = n < first.fields.size() ? first.fields[n] : std::string{};
        if (found != header[n])
            return refused({Refusal::header, first.line, static_cast<int>(n) + 1, shown(found)});
    }
    if (first.fields.size() != header.size())
        return refused({Refusal::columns, first.line, static_cast<int>(header.size()) + 1, {}});

    CsvRead out;
    std::map<Date, int, DateOrder> seen;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const Record &row = rows[r];
        // The column named is the first one missing or the first one too many: with ten expected,
        // a row of seven gives 8 and a row of twelve gives 11.
        if (row.fields.size() != header.size())
            return refused({Refusal::columns, row.line,
                            static_cast<int>(std::min(row.fields.size(), header.size())) + 1, {}});
        Entry entry;
        const std::optional<Date> date = dateFromIso(row.fields[0]);
        if (!date)
            return refused({Refusal::date, row.line, 1, shown(row.fields[0])});
        entry.date = *date;
        // Checked before the order, since a repeat of an older day would also be out of order and
        // this message says more. Here the error carries the line of the earlier row, not the
        // field's text.
        if (const auto earlier = seen.find(*date); earlier != seen.end())
            return refused({Refusal::repeatedDay, row.line, 1, std::to_string(earlier->second)});
        if (!out.entries.empty() && before(*date, out.entries.back().date))
            return refused({Refusal::order, row.line, 1, shown(row.fields[0])});
        seen.emplace(*date, row.line);
        for (int q = 0; q < questionCount; ++q) {
            const std::string &written = row.fields[static_cast<std::size_t>(q) + 1];
            const std::optional<int> grade = gradeOf(written);
            // Question q stands in column q + 2, counted from 1 with the date first.
            if (!grade)
                return refused({Refusal::grade, row.line, q + 2, shown(written)});
            entry.answers[static_cast<std::size_t>(q)] = *grade;
        }
        // The computed columns must be what the answers give: a score changed by hand, its
        // answers not, is not a day the page wrote.
        const std::vector<std::string> expected = rowFields(entry);
        // Compared as text, so 1.5 is refused where the file would have 1.50.
        for (std::size_t n = 1 + questionCount; n < expected.size(); ++n)
            if (row.fields[n] != expected[n])
                return refused({Refusal::score, row.line, static_cast<int>(n) + 1, shown(row.fields[n])});
        out.entries.push_back(entry);
    }
    return out;
}

std::string scoreWords(double score)
{
    return decimal(score, ',');
}

namespace {

// A day as a form says it: "4 май 2027 г." written, "четвърти май" spoken.
std::string dayIn(const Date &date, const Form &form)
{
    // The choice follows daysAsOrdinals alone; the ordinal form leaves out the year.
    return form.daysAsOrdinals ? dayAndMonth(date, form) : writtenDate(date);
}

} // namespace

std::string savedWords(const Date &date, int question, int grade, const Form &form)
{
    // A question, grade or date out of range gives an empty text; the first two index the arrays
    // below.
    if (question < 0 || question >= questionCount || !isGrade(grade) || !isPeriod(periodOfDate(date)))
        return {};
    const Question &asked = questions[static_cast<std::size_t>(question)];
    return "Записано за " + dayIn(date, form) + (form.daysAsOrdinals ? ", " : ": ") + std::string(asked.name) + ", " +
           std::string(asked.choices[static_cast<std::size_t>(grade)].words) + ".";
}

std::string deletedDayWords(const Date &date, const Form &form)
{
    std::string out = "Изтрит е денят " + dayIn(date, form);
    if (!out.ends_with('.')) // "г." ends the sentence too
        out += '.';
    return out;
}

namespace {

// "1 ден", "12 дни".
std::string daysWords(int days)
{
    // Only exactly 1 takes the singular, so 0 and 21 give "0 дни" and "21 дни".
    return std::to_string(days) + (days == 1 ? " ден" : " дни");
}

} // namespace

std::string deletedAllWords(int days)
{
    return "Изтрит е целият дневник: " + daysWords(days) + ".";
}

std::string importedWords(int days)
{
    return "От файла са добавени " + daysWords(days) + ".";
}

// Words a refusal as one sentence with its line, its column if there is one, the reason and what
// was found. It tells the reader that the diary is unchanged, so a caller must not have stored
// anything from the refused file.
std::string refusalWords(const CsvError &error)
{
    std::string why;
    switch (error.refusal) {
    case Refusal::notUtf8: why = "текстът не е в UTF-8"; break;
    case Refusal::noByteOrderMark: why = "файлът не започва със знака за UTF-8, както започва файлът на дневника"; break;
    case Refusal::empty: why = "файлът е празен"; break;
    case Refusal::lineEnd: why = "редът не завършва с CR LF"; break;
    case Refusal::quote: why = "кавичките на полето не са затворени както трябва"; break;
    // The column counts from 1 and picks the expected name, so a header error must carry a column
    // within headerFields.
    case Refusal::header: why = "заглавието на колоната трябва да е „" + headerFields()[static_cast<std::size_t>(error.column - 1)] + "“"; break;
    case Refusal::columns: why = "редът трябва да има " + std::to_string(columnCount) + " колони"; break;
    case Refusal::date: why = "датата трябва да е съществуващ ден, написан като ГГГГ-ММ-ДД"; break;
    case Refusal::grade: why = "оценката трябва да е цяло число от 0 до 3"; break;
    case Refusal::repeatedDay: why = "този ден вече е записан на ред " + error.found; break;
    case Refusal::order: why = "дните трябва да са подредени по дата"; break;
    case Refusal::score: why = "балът не отговаря на оценките в реда"; break;
    }
    std::string out = "Файлът не е приет и дневникът не е променен. Ред " + std::to_string(error.line);
    if (error.column > 0)
        out += ", колона " + std::to_string(error.column);
    out += ": " + why;
    // For a repeated day the found text is a line number already used in the reason, so it is not
    // quoted again.
    if (!error.found.empty() && error.refusal != Refusal::repeatedDay)
        out += " (там стои „" + error.found + "“)";
    out += '.';
    return out;
}

// Medication is shown as its whole grade, the other two with decimals: 9 sixths and grade 2 read
// 1,50, 2 and 3,50.
std::string entryWords(const Entry &entry)
{
    return writtenDate(entry.date) + ": " + std::string(symptomScoreCaption) + " " +
           scoreWords(symptomScore(entry).value()) + ", " + std::string(medicationScoreCaption) + " " +
           std::to_string(entry.answers[medicationQuestion]) + ", " + std::string(combinedScoreCaption) + " " +
           scoreWords(combinedScore(entry).value());
}

// The day counts stand beside the means so that a mean over few days can be recognised.
std::string matchWords(const PlantMatch &match)
{
    return std::string(plantName(match.row)) + ": " + scoreWords(match.inSeason) + " в сезона (" +
           daysWords(match.inSeasonDays) + "), " + scoreWords(match.outOfSeason) + " извън него (" +
           daysWords(match.outOfSeasonDays) + ")";
}

// The words for when plantMatches returns nothing because of leastDaysToMatch; both use that
// constant, so the number shown follows the limit.
std::string tooFewDaysWords(int days)
{
    return "Сравнението с растенията идва след " + std::to_string(leastDaysToMatch) + " записани дни; записани са " +
           std::to_string(days) + ".";
}

} // namespace pollen::diary
