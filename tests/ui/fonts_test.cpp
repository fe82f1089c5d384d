// The faces the game offers Qt: the window's own and one more for each script they lack, drawn as
// the user's fontconfig configuration says, whatever faces the machine has.
//
// Run as it is, with the machine's fonts, and from ctest also with the Noto faces of a full desktop
// beside them and with a configuration of unusual rendering settings.
#include "application.h"
#include "window_test_support.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QTextLayout>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

using namespace support;

namespace {

// The user's own configuration with every face it offers, read afresh beside the one Qt uses.
FcConfig* usersConfig() {
    static const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(
        FcInitLoadConfigAndFonts(), &FcConfigDestroy);
    return config.get();
}

// Whether one face of the user's configuration that may stand in for a script holds every
// character of text: scalable, upright, of normal width and about regular weight.
bool aPlainFaceHolds(const QString& text) {
    const FcFontSet* fonts = FcConfigGetFonts(usersConfig(), FcSetSystem);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcBool scalable = FcFalse;
        int slant = -1, width = -1;
        double weight = 0;
        FcCharSet* characters = nullptr;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable ||
            FcPatternGetInteger(font, FC_SLANT, 0, &slant) != FcResultMatch ||
            slant != FC_SLANT_ROMAN ||
            FcPatternGetInteger(font, FC_WIDTH, 0, &width) != FcResultMatch ||
            width != FC_WIDTH_NORMAL ||
            FcPatternGetDouble(font, FC_WEIGHT, 0, &weight) != FcResultMatch ||
            weight < FC_WEIGHT_BOOK || weight > FC_WEIGHT_MEDIUM ||
            FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch)
            continue;
        const QList<uint> codes = text.toUcs4();
        if (std::all_of(codes.begin(), codes.end(),
                        [&](uint c) { return FcCharSetHasChar(characters, c); }))
            return true;
    }
    return false;
}

// Whether Qt draws every character of text in font with a glyph of some face, none with the
// missing glyph (index 0), as a text box lays out its text.
bool drawsEveryCharacter(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return !runs.isEmpty() && std::none_of(runs.begin(), runs.end(), [](const QGlyphRun& run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        return glyphs.contains(0u);
    });
}

// How fontconfig tells Qt to draw a face at a size: what Qt asks when it sets up a face's engine.
QStringList renderingOf(FcConfig* config, const FcChar8* family, const FcChar8* file, int index,
                        double pixels) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, family);
    FcPatternAddString(pattern, FC_FILE, file);
    FcPatternAddInteger(pattern, FC_INDEX, index);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    QStringList settings;
    for (const char* property : {FC_FILE, FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT,
                                 FC_RGBA, FC_LCD_FILTER, FC_EMBOLDEN}) {
        FcValue value;
        QString shown = QStringLiteral("%1 unset").arg(QLatin1String(property));
        if (match && FcPatternGet(match, property, 0, &value) == FcResultMatch) {
            FcPattern* one = FcPatternCreate();
            FcPatternAdd(one, property, value, FcTrue);
            FcChar8* text = FcNameUnparse(one);
            shown = QString::fromUtf8(reinterpret_cast<const char*>(text));
            FcStrFree(text);
            FcPatternDestroy(one);
        }
        settings << shown;
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return settings;
}

} // namespace

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::setUpApplication(*qApp); }

    void aPastedScriptDrawsWhereSomeFaceHoldsIt_data();
    void aPastedScriptDrawsWhereSomeFaceHoldsIt();
    void qtIsOfferedFewFaces();
    void theWindowsFacesDrawAsTheUsersConfigurationSays();
};

void FontsTest::aPastedScriptDrawsWhereSomeFaceHoldsIt_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("Japanese") << QStringLiteral("日本語のテキスト");
    QTest::newRow("Greek") << QStringLiteral("Ελληνικά");
    QTest::newRow("Armenian") << QStringLiteral("Հայերեն");
    QTest::newRow("Hebrew") << QStringLiteral("עברית");
    QTest::newRow("Arabic") << QStringLiteral("العربية");
    QTest::newRow("Devanagari") << QStringLiteral("हिन्दी");
    QTest::newRow("Bengali") << QStringLiteral("বাংলা");
    QTest::newRow("Tamil") << QStringLiteral("தமிழ்");
    QTest::newRow("Thai") << QStringLiteral("ภาษาไทย");
    QTest::newRow("Khmer") << QStringLiteral("ភាសាខ្មែរ");
    QTest::newRow("Georgian") << QStringLiteral("ქართული");
    QTest::newRow("Hangul") << QStringLiteral("한국어");
    QTest::newRow("Han outside Japanese use") << QStringLiteral("简体汉语");
    QTest::newRow("Ethiopic") << QStringLiteral("አማርኛ");
    QTest::newRow("Vietnamese") << QStringLiteral("Tiếng Việt");
    QTest::newRow("emoji") << QStringLiteral("😀🎉🌸");
}

// Text typed or pasted into Text1 in any script: where the machine has a face for it, it draws
// with that face, not as empty boxes.
void FontsTest::aPastedScriptDrawsWhereSomeFaceHoldsIt() {
    QFETCH(QString, text);
    if (!aPlainFaceHolds(text))
        QSKIP("no upright regular face on this machine holds these characters");
    ui::Form1 window;
    QVERIFY(drawsEveryCharacter(text, window.control("Text1")->font()));
}

// Qt lists every face it is offered before the first paint, so the game offers the window's own
// three and, for each script a text box may get that those lack, one more: on a desktop with
// thousands of faces, Qt still sees a few dozen families. (Qt adds its own three generic names.)
void FontsTest::qtIsOfferedFewFaces() {
    const QStringList families = QFontDatabase::families();
    qInfo("offered: %s", qPrintable(families.join(QStringLiteral(", "))));
    for (const char* own : {"IPAPGothic", "IPAMincho", "MotoyaLMaru"})
        QVERIFY2(families.contains(QLatin1String(own)), own);
    QVERIFY2(families.size() <= 3 + 32 + 3, qPrintable(families.join(QLatin1Char(','))));
}

// The faces draw with the hinting, antialiasing, subpixel order and filter that the user's own
// configuration (fonts.conf and conf.d) gives them, at the sizes the window uses.
void FontsTest::theWindowsFacesDrawAsTheUsersConfigurationSays() {
    FcConfig* offered = FcConfigGetCurrent();
    FcPattern* all = FcPatternCreate();
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* faces = FcFontList(offered, all, wanted);
    QStringList checked;
    for (int i = 0; faces && i < faces->nfont; ++i) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        FcPatternGetString(faces->fonts[i], FC_FAMILY, 0, &family);
        FcPatternGetString(faces->fonts[i], FC_FILE, 0, &file);
        FcPatternGetInteger(faces->fonts[i], FC_INDEX, 0, &index);
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
        if (name != QLatin1String("IPAPGothic") && name != QLatin1String("IPAMincho") &&
            name != QLatin1String("MotoyaLMaru"))
            continue;
        for (double pixels : {12.0, 15.0, 19.0, 27.0, 48.0}) // 9 to 36 points
            QCOMPARE(renderingOf(offered, family, file, index, pixels),
                     renderingOf(usersConfig(), family, file, index, pixels));
        checked << name;
    }
    FcFontSetDestroy(faces);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(all);
    checked.removeDuplicates(); // a face may be installed under two names, as the IPA faces are
    checked.sort();
    QCOMPARE(checked, QStringList({"IPAMincho", "IPAPGothic", "MotoyaLMaru"}));
}

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
