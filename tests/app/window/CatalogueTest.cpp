// The interface catalogues of the eight offered languages: each is complete against the English
// one and built into the program, and the window in German and Japanese shows every label whole.
// A failing language lists every entry to mend (also written next to the test results as
// catalogue-<language>.txt).
#include "EditorFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const QString kHeadingTag = QStringLiteral("<FONT COLOR=\"#18115A\">");

struct Message
{
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

// Context, then source text.
using Catalogue = std::map<QString, std::map<QString, Message>>;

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
    QString context, source;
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
                message = Message();
            } else if (name == QLatin1String("source") && inMessage) {
                source = xml.readElementText();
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
            catalogue[context][source] = message;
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

    const QString reportFile = QStringLiteral(NURVO_ARTEFACT_DIR "/catalogue-%1.txt").arg(language);
    QFile::remove(reportFile);
    if (!report.isEmpty()) {
        QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
        QFile out(reportFile);
        if (out.open(QIODevice::WriteOnly | QIODevice::Text))
            QTextStream(&out) << report.join(QLatin1Char('\n')) << '\n';
    }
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
