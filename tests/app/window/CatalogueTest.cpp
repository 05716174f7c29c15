// The interface catalogues of the eight offered languages: each is complete against the English
// one and built into the program, and the window in German and Japanese shows every label whole.
// A failing language lists every entry to mend (also written next to the test results as
// catalogue-<language>.txt). Every text the forms and sources give a translator is in them
// (catalogue-sources-<language>.txt lists those that are not).
#include "CatalogueSources.h"
#include "EditorFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

const QString kHeadingTag = QStringLiteral("<FONT COLOR=\"#18115A\">");

struct Message
{
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

// Context, then source text; a message with a disambiguation is keyed "<source>\x04<comment>".
using Catalogue = std::map<QString, std::map<QString, Message>>;

const QChar kCommentMark(0x04);

const QString kCatalogues = QStringLiteral(NURVO_SOURCE_DIR "/resources/Translations");

QString cataloguePath(const QString& folder, const char* name, const QString& language)
{
    return QStringLiteral("%1/%2_%3.ts").arg(folder, QLatin1String(name), language);
}

// The catalogue's messages; a plural message counts as translated when every form is.
bool readCatalogue(const QString& path, Catalogue& catalogue, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("the file %1 is missing").arg(path);
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context, source, comment;
    Message message;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("name") && !inMessage) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                inMessage = true;
                source.clear();
                comment.clear();
                message = Message();
            } else if (name == QLatin1String("source") && inMessage) {
                source = xml.readElementText();
            } else if (name == QLatin1String("comment") && inMessage) {
                comment = xml.readElementText();
            } else if (name == QLatin1String("translation") && inMessage) {
                message.type = xml.attributes().value(QLatin1String("type")).toString();
                const bool plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
                if (!plural) {
                    message.translation = xml.readElementText();
                } else {
                    // The forms in one text; an empty form leaves an empty line.
                    QStringList forms;
                    while (xml.readNextStartElement())
                        forms << xml.readElementText();
                    message.translation = forms.contains(QString()) ? QString() : forms.join(QLatin1Char('\n'));
                }
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            inMessage = false;
            catalogue[context][comment.isEmpty() ? source : source + kCommentMark + comment] = message;
        }
    }
    if (xml.hasError()) {
        error = QStringLiteral("%1 is not well-formed: %2 (line %3)")
                    .arg(path, xml.errorString())
                    .arg(xml.lineNumber());
        return false;
    }
    return true;
}

std::set<QString> placeholders(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("%L?\\d+"));
    std::set<QString> found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

QString where(const QString& context, const QString& source)
{
    QString shown = source;
    shown.replace(kCommentMark, QStringLiteral(" | "));
    if (shown.size() > 70)
        shown = shown.left(67) + QStringLiteral("...");
    return QStringLiteral("[%1] \"%2\"").arg(context, shown);
}

// Everything wrong with one language's catalogue of `name` in `folder`, one line per entry.
QStringList problems(const QString& folder, const char* name, const QString& language)
{
    QStringList found;
    Catalogue english, other;
    QString error;
    if (!readCatalogue(cataloguePath(folder, name, QStringLiteral("en")), english, error))
        return {error};
    if (language != QLatin1String("en") && !readCatalogue(cataloguePath(folder, name, language), other, error))
        return {error};
    const Catalogue& checked = language == QLatin1String("en") ? english : other;

    if (folder == kCatalogues &&
        !QFile::exists(QStringLiteral(":/translate/Translations/%1_%2.qm").arg(QLatin1String(name), language)))
        found << QStringLiteral("not built into the program (%1_%2.qm)").arg(QLatin1String(name), language);

    for (const auto& [context, messages] : checked) {
        for (const auto& [source, message] : messages) {
            if (!message.type.isEmpty())
                found << QStringLiteral("%1 %2").arg(message.type, where(context, source));
            else if (message.translation.trimmed().isEmpty())
                found << QStringLiteral("empty %1").arg(where(context, source));
        }
    }
    if (&checked == &english)
        return found;

    for (const auto& [context, messages] : english) {
        const auto theirs = other.find(context);
        for (const auto& [source, message] : messages) {
            const Message* translated = nullptr;
            if (theirs != other.end()) {
                const auto it = theirs->second.find(source);
                if (it != theirs->second.end())
                    translated = &it->second;
            }
            if (!translated) {
                found << QStringLiteral("missing %1").arg(where(context, source));
                continue;
            }
            if (translated->translation.isEmpty())
                continue; // reported above
            if (message.translation != source && translated->translation == source)
                found << QStringLiteral("the key itself as translation %1").arg(where(context, source));
            for (const QString& p : placeholders(message.translation)) {
                if (!translated->translation.contains(p))
                    found << QStringLiteral("without %1: %2").arg(p, where(context, source));
            }
            if (message.translation.contains(kHeadingTag) && !translated->translation.contains(kHeadingTag))
                found << QStringLiteral("heading without the tag %1: %2").arg(kHeadingTag, where(context, source));
        }
    }
    return found;
}

// The check itself, on a pair of small catalogues with one fault of each kind.
TEST(CatalogueCheckTest, ReportsEveryFaultOfACatalogue)
{
    const QString folder = QStringLiteral(NURVO_SOURCE_DIR "/tests/app/translations");
    const QStringList expected{
        "unfinished [Window] \"Open\"",
        "vanished [Window] \"Old\"",
        "empty [Window] \"Save\"",
        "missing [Window] \"Print\"",
        "missing [Other] \"Quit\"",
        "the key itself as translation [Window] \"HINT_Run\"",
        "without %2: [Window] \"%1 of %2\"",
        "heading without the tag <FONT COLOR=\"#18115A\">: [Window] \"HINT_Save\"",
    };
    QStringList found = problems(folder, "catalogue", QStringLiteral("xx"));
    found.sort();
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(found, sorted) << found.join(QLatin1Char('\n')).toStdString();
    // The English one has nothing wrong of its own.
    EXPECT_TRUE(problems(folder, "catalogue", QStringLiteral("en")).isEmpty());
    EXPECT_EQ(problems(folder, "catalogue", QStringLiteral("zz")).size(), 1);
}

// The messages lupdate finds in each group of folders under `root`, one catalogue a group. The
// helpers of every group are known in all of them; includes resolve from the root.
bool sourceMessages(const QString& root, const std::vector<QStringList>& groups, std::vector<Catalogue>& messages,
                    QString& error)
{
    QTemporaryDir work;
    if (!work.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString stage = work.filePath(QStringLiteral("src"));
    QStringList all;
    for (const QStringList& group : groups)
        all << group;
    if (!Nurvo::Catalogues::stageSources(root, all, stage, error))
        return false;
    messages.assign(groups.size(), Catalogue());
    for (size_t i = 0; i < groups.size(); ++i) {
        const QString ts = work.filePath(QStringLiteral("found-%1.ts").arg(i));
        QProcess lupdate;
        lupdate.setWorkingDirectory(stage);
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(NURVO_LUPDATE),
                      QStringList{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                                  QStringLiteral("-source-language"), QStringLiteral("en"), QStringLiteral("-I"), stage}
                          << groups[i] << QStringLiteral("-ts") << ts);
        if (!lupdate.waitForFinished(-1) || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0) {
            error = QStringLiteral("lupdate failed: %1").arg(QString::fromLocal8Bit(lupdate.readAll()));
            return false;
        }
        if (!readCatalogue(ts, messages[i], error))
            return false;
    }
    return true;
}

// Every text of `code` that none of `catalogues` holds and Qt's own catalogue does not translate.
QStringList notInCatalogues(const Catalogue& code, const std::vector<const Catalogue*>& catalogues,
                            const QTranslator& qt)
{
    QStringList found;
    for (const auto& [context, messages] : code) {
        for (const auto& [key, message] : messages) {
            const QString source = key.section(kCommentMark, 0, 0);
            const QString comment = key.section(kCommentMark, 1);
            // Like the translator, a catalogue entry without the disambiguation serves too.
            bool listed = false, live = false;
            QString stale;
            for (const Catalogue* catalogue : catalogues) {
                const auto theirs = catalogue->find(context);
                if (theirs == catalogue->end())
                    continue;
                for (const QString& k : {key, source}) {
                    const auto it = theirs->second.find(k);
                    if (it == theirs->second.end())
                        continue;
                    listed = true;
                    const QString& type = it->second.type;
                    if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                        stale = type;
                    else
                        live = true;
                }
            }
            if (live)
                continue;
            if (listed) {
                found << QStringLiteral("marked %1 but still in the sources %2").arg(stale, where(context, key));
                continue;
            }
            const QByteArray c = context.toUtf8(), s = source.toUtf8(), d = comment.toUtf8();
            if (qt.translate(c.constData(), s.constData(), comment.isEmpty() ? nullptr : d.constData()).isEmpty())
                found << QStringLiteral("not in the catalogue %1").arg(where(context, key));
        }
    }
    return found;
}

// The walk over a small tree: a class in a nested namespace, a lambda helper whose name means it
// only in its block, a function helper a header declares and another folder calls, a form, and
// marked literals.
TEST(CatalogueCheckTest, SourceWalkGivesEachTextTheContextItIsTranslatedIn)
{
    const QString root = QStringLiteral(NURVO_SOURCE_DIR "/tests/app/translations/sources");
    std::vector<Catalogue> found;
    QString error;
    ASSERT_TRUE(sourceMessages(root, {{QStringLiteral("lib")}, {QStringLiteral("app")}}, found, error))
        << error.toStdString();
    ASSERT_EQ(found.size(), 2u);
    const auto listed = [](const Catalogue& catalogue) {
        QStringList all;
        for (const auto& [context, messages] : catalogue) {
            for (const auto& [key, message] : messages)
                all << where(context, key);
        }
        return all;
    };
    const QStringList library{
        "[Demo::Inner::Panel] \"Class text again\"",
        "[Demo::Inner::Panel] \"Panel title\"",
        "[LibTexts] \"Function text\"",
        "[Names] \"First\"",
        "[Names] \"Second | plural\"",
        "[PanelForm] \"Lambda text\"",
        "[TwoStep] \"Two-step text\"",
    };
    const QStringList editor{
        "[DemoFormClass] \"Form label\"",
        "[DemoFormClass] \"Form window\"",
        "[Editor] \"Plain call\"",
        "[LibTexts] \"Editor text\"",
        "[QFileDialog] \"New Folder\"",
    };
    EXPECT_EQ(listed(found[0]), library) << listed(found[0]).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(listed(found[1]), editor) << listed(found[1]).join(QLatin1Char('\n')).toStdString();

    // Against the fixture catalogue: only the texts it lacks, Qt's own catalogue consulted.
    Catalogue catalogue;
    ASSERT_TRUE(readCatalogue(root + QStringLiteral("/catalogue_de.ts"), catalogue, error)) << error.toStdString();
    QTranslator qt;
    ASSERT_TRUE(qt.load(QStringLiteral(":/translate/Translations/qt_de.qm")));
    QStringList missing = notInCatalogues(found[1], {&catalogue}, qt);
    missing << notInCatalogues(found[0], {&catalogue}, qt);
    const QStringList expected{
        "not in the catalogue [DemoFormClass] \"Form window\"",
        "marked vanished but still in the sources [Editor] \"Plain call\"",
        "not in the catalogue [Demo::Inner::Panel] \"Class text again\"",
        "not in the catalogue [Names] \"First\"",
    };
    EXPECT_EQ(missing, expected) << missing.join(QLatin1Char('\n')).toStdString();
}

// Writes a failing report next to the test results as `name`; a passing run removes the old one.
void writeReport(const QString& name, const QStringList& report)
{
    const QString path = QStringLiteral(NURVO_ARTEFACT_DIR "/") + name;
    QFile::remove(path);
    if (report.isEmpty())
        return;
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    QFile out(path);
    if (out.open(QIODevice::WriteOnly | QIODevice::Text))
        QTextStream(&out) << report.join(QLatin1Char('\n')) << '\n';
}

class CatalogueTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(CatalogueTest, ProductAndLibraryCataloguesAreCompleteAndBuilt)
{
    // The application object registers the library's compiled catalogues.
    AppInstance app;
    const QString language = QString::fromLatin1(GetParam());
    QStringList report;
    for (const char* name : {"palvorine", "nurvolib"}) {
        const QStringList found = problems(kCatalogues, name, language);
        if (found.isEmpty())
            continue;
        report << QStringLiteral("%1_%2.ts: %3 to mend").arg(QLatin1String(name), language).arg(found.size());
        for (const QString& line : found)
            report << QStringLiteral("  ") + line;
    }

    writeReport(QStringLiteral("catalogue-%1.txt").arg(language), report);
    EXPECT_TRUE(report.isEmpty()) << report.join(QLatin1Char('\n')).toStdString();
}

// Every text the forms and the sources hand to a translator is in the language's catalogues: a
// library text in the library's, an editor text in the editor's or the library's (the editor
// installs both), unless Qt's own catalogue has it. Entries the sources no longer use may stay.
TEST_P(CatalogueTest, EveryTextOfTheSourcesIsInTheCatalogues)
{
    AppInstance app;
    const QString language = QString::fromLatin1(GetParam());
    const QStringList library = QStringLiteral(NURVO_LIBRARY_TEXT_FOLDERS).split(QLatin1Char(','));
    const QStringList editor = QStringLiteral(NURVO_EDITOR_TEXT_FOLDERS).split(QLatin1Char(','));
    std::vector<Catalogue> code;
    QString error;
    ASSERT_TRUE(sourceMessages(QStringLiteral(NURVO_SOURCE_DIR), {library, editor}, code, error)) << error.toStdString();
    // The sources are read at all: each side has texts in well over ten contexts.
    ASSERT_GT(code[0].size(), 10u);
    ASSERT_GT(code[1].size(), 10u);

    Catalogue libraryCatalogue, editorCatalogue;
    ASSERT_TRUE(readCatalogue(cataloguePath(kCatalogues, "nurvolib", language), libraryCatalogue, error))
        << error.toStdString();
    ASSERT_TRUE(readCatalogue(cataloguePath(kCatalogues, "palvorine", language), editorCatalogue, error))
        << error.toStdString();
    // English has no Qt catalogue of its own; Qt's texts are the ones its German one translates.
    QTranslator qt;
    const QString qtLanguage = language == QLatin1String("en") ? QStringLiteral("de") : language;
    ASSERT_TRUE(qt.load(QStringLiteral(":/translate/Translations/qt_%1.qm").arg(qtLanguage)));

    QStringList report;
    const auto add = [&](const char* name, const QStringList& found) {
        if (found.isEmpty())
            return;
        report << QStringLiteral("%1_%2.ts: %3 to add").arg(QLatin1String(name), language).arg(found.size());
        for (const QString& line : found)
            report << QStringLiteral("  ") + line;
    };
    add("nurvolib", notInCatalogues(code[0], {&libraryCatalogue}, qt));
    add("palvorine", notInCatalogues(code[1], {&editorCatalogue, &libraryCatalogue}, qt));

    writeReport(QStringLiteral("catalogue-sources-%1.txt").arg(language), report);
    EXPECT_TRUE(report.isEmpty()) << report.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, CatalogueTest,
                         ::testing::Values("en", "de", "fr", "es", "ru", "it", "pt", "jp"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Every label and button text of the window that does not fit the width it was given;
// `checked` counts the texts looked at.
QStringList cutOffTexts(const QWidget& window, int& checked)
{
    QStringList cut;
    checked = 0;
    auto check = [&](const QWidget* widget, QString text, int available) {
        ++checked;
        text.remove(QLatin1Char('&'));
        const int needed = widget->fontMetrics().horizontalAdvance(text);
        if (needed > available) {
            cut << QStringLiteral("%1 \"%2\": %3 pixels of text in %4")
                       .arg(widget->objectName(), text)
                       .arg(needed)
                       .arg(available);
        }
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->wordWrap() ||
            Qt::mightBeRichText(label->text()) || !label->pixmap(Qt::ReturnByValue).isNull())
            continue;
        check(label, label->text(), label->contentsRect().width() - 2 * qMax(0, label->margin()));
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty())
            continue;
        ++checked;
        // The style's size for the text (and icon) is what the button needs to show it whole.
        if (button->sizeHint().width() > button->width())
            cut << QStringLiteral("%1 \"%2\": needs %3 pixels, has %4")
                       .arg(button->objectName(), button->text())
                       .arg(button->sizeHint().width())
                       .arg(button->width());
    }
    return cut;
}

TEST(CatalogueWindowTest, TheWindowAtItsDefaultSizeCutsNoLabelInAnyLanguageShown)
{
    for (const char* language : {"en", "de", "jp"}) {
        SCOPED_TRACE(language);
        AppInstance::resetStore({});
        Editor editor;
        PluginUI& w = *editor.window;
        editor.app->switchLanguage(QString::fromLatin1(language));
        ASSERT_EQ(editor.app->currentLanguage, QString::fromLatin1(language));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(100);

        QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
        EXPECT_TRUE(w.grab().save(QStringLiteral(NURVO_ARTEFACT_DIR "/window-%1.png").arg(QLatin1String(language))));
        int checked = 0;
        const QStringList cut = cutOffTexts(w, checked);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        // The parameter labels, the tab buttons, the navigator's and boxes' titles at least.
        EXPECT_GE(checked, 10);
    }
}

} // namespace
