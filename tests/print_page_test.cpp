// The printed sheets' type in-process, on the offscreen platform, measured in the fonts
// themselves: the column of the plants' names holds each of its texts, at the type the sheet
// gives it, in every font of Debian's default set, so that no font fontconfig falls back to cuts
// a name short; and each sign fits its narrowest cell in the program's own serif.
#include "calendar/diary_sheet.hpp"
#include "calendar/overview.hpp"

#include "qt_conversions.hpp"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

#include <vector>

namespace {

// Debian's default fonts: fonts-dejavu-core, fontconfig's own; fonts-liberation, the program's
// Times New Roman; fonts-urw-base35, which Ghostscript brings. The program's serif and
// fontconfig's, where it is missing, must be there; the others are tried where they are.
struct Family {
    const char *name;
    bool required;
};
constexpr Family families[] = {
    {"Liberation Serif", true}, {"DejaVu Serif", true},     {"Liberation Sans", false}, {"Liberation Mono", false},
    {"DejaVu Sans", false},     {"DejaVu Sans Mono", false}, {"Nimbus Roman", false},    {"Nimbus Sans", false},
    {"Nimbus Mono PS", false},  {"C059", false},             {"P052", false},            {"URW Bookman", false},
    {"URW Gothic", false},
};

// A type this many pixels to the em: hinting and rounding are lost in it.
constexpr int emPixels = 1000;

// How wide BOX's text is set in FONT (of emPixels, bold as the box says), in tenths of a millimetre.
double setWidth(QFont font, const pollen::print::Box &box)
{
    font.setBold(box.bold);
    const double em = QFontMetricsF(font).horizontalAdvance(pollen::toQString(box.text)) / emPixels;
    return em * box.points * pollen::print::tenthsPerPoint;
}

QFont unhinted(const QString &family)
{
    QFont font(family);
    font.setPixelSize(emPixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The boxes of the names' column on every sheet: the overview of every plant and my plants,
// the allergist's sheet with a day and the blank paper diary, which runs to late September.
std::vector<pollen::print::Box> namesColumn()
{
    using namespace pollen::print;
    const pollen::Date printed{2026, 9, 3};
    const std::vector<pollen::diary::Entry> oneDay{{{2026, 8, 20}, {2, 2, 1, 1, 0, 0, 1, 1}}};
    std::vector<Box> column;
    for (const std::vector<Box> &sheet :
         {pageBoxes({pollen::allPlants, true}, printed), diaryPageBoxes(pollen::allPlants, oneDay, printed),
          diaryPageBoxes(pollen::allPlants, {}, printed)})
        for (const Box &box : sheet)
            if (box.left == margin && box.width == nameWidth && !box.text.empty())
                column.push_back(box);
    return column;
}

} // namespace

class PrintPageTest : public QObject
{
    Q_OBJECT

private slots:
    void namesFitTheirColumn_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("required");
        for (const Family &family : families)
            QTest::newRow(family.name) << QString::fromLatin1(family.name) << family.required;
    }

    void namesFitTheirColumn()
    {
        QFETCH(QString, family);
        QFETCH(bool, required);
        const QFont font = unhinted(family);
        if (!QFontInfo(font).family().startsWith(family)) {
            QVERIFY2(!required, qPrintable(family + QStringLiteral(" is not installed")));
            QSKIP("not installed here");
        }
        const std::vector<pollen::print::Box> column = namesColumn();
        // Every plant's name, my plants', the legend's heading, the diary's.
        QVERIFY(column.size() >= pollen::plantCount + 5);
        for (const pollen::print::Box &box : column) {
            // As the desktop draws it: inset on either side of its box.
            const double tenths = setWidth(font, box);
            const int room = box.width - 2 * pollen::print::textInset;
            QVERIFY2(tenths <= room, qPrintable(QStringLiteral("\"%1\" in %2%3 at %4 points: %5 mm in %6 mm")
                                                    .arg(pollen::toQString(box.text), family,
                                                         box.bold ? QStringLiteral(" Bold") : QString())
                                                    .arg(box.points)
                                                    .arg(tenths / 10, 0, 'f', 1)
                                                    .arg(room / 10.0, 0, 'f', 1)));
        }
    }

    // On A4 the columns are at their narrowest: "+++" fits its patch of paper there.
    void signsFitTheirCells()
    {
        const QFont font = unhinted(QStringLiteral("Liberation Serif"));
        QVERIFY(QFontInfo(font).family().startsWith(QStringLiteral("Liberation Serif")));
        int signs = 0;
        for (const pollen::print::Box &box : pollen::print::pageBoxes({pollen::allPlants, true}, {2026, 4, 20})) {
            if (box.part != pollen::print::Part::sign)
                continue;
            ++signs;
            const double tenths = setWidth(font, box);
            QVERIFY2(tenths <= box.width, qPrintable(QStringLiteral("\"%1\": %2 mm in %3 mm")
                                                         .arg(pollen::toQString(box.text))
                                                         .arg(tenths / 10, 0, 'f', 2)
                                                         .arg(box.width / 10.0, 0, 'f', 1)));
        }
        QVERIFY(signs > 0);
    }
};

QTEST_MAIN(PrintPageTest)
#include "print_page_test.moc"
