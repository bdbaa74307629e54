// The settings window's "What to type" group on Qt's offscreen platform: the template checked as
// it is typed, and the values it hands back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "QtSettingsDialog.h"

namespace vantrel {
namespace {

// Builds a real settings dialog for each check, finds its widgets by object name, sets them from
// code and compares the label's text, the enabled states and the settings that Values() returns.
// Each test calls App() before it makes a dialog, because Qt widgets need a QApplication. The
// application is a function static, so the tests share one, and argc and argv are static because
// QApplication keeps referring to them.
QApplication& App() {
    static int argc = 1;
    static char name[] = "settings-dialog-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// findChild searches all descendants and matches class and object name together, so a widget that
// is renamed or becomes another class comes back null.
template <typename T>
T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

struct CheckCase {
    const char* typed;
    const char* shown;
};

class TemplateCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(TemplateCheckTest, SaysAsItIsTypedWhichFieldIsUnknown) {
    App();
    QtSettingsDialog dialog(nullptr, UiLanguage::English, UserSettings{}, ",");
    Child<QLineEdit>(dialog, "settings-template")->setText(QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(Child<QLabel>(dialog, "settings-template-check")->text().toStdString(),
              GetParam().shown);
}

// Names are case sensitive: {value} and {tab} pass, then {Unit} is reported although {unit}
// exists. A template without a mistake shows the list of fields and keys instead.
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateCheckTest,
    ::testing::Values(CheckCase{"{vlaue}", "Unknown field: {vlaue}"},
                      CheckCase{"{value}{tab}{Unit}", "Unknown field: {Unit}"},
                      CheckCase{"{value", "A '{' without its '}'"},
                      CheckCase{
                          "{value}{tab}{unit}{enter}",
                          "{value} {unit} {status} {date} {time} {raw}, keys {tab} {enter}"}));

TEST(QtSettingsDialogWidget, TheGroupHandsBackItsValues) {
    App();
    UserSettings current;
    current.logFolder = "/srv/log";
    QtSettingsDialog dialog(nullptr, UiLanguage::English, current, ",");
    EXPECT_EQ(Child<QComboBox>(dialog, "settings-decimal-mark")->itemText(0).toStdString(),
              "The desktop's (,)");
    EXPECT_FALSE(Child<QLineEdit>(dialog, "settings-template")->isEnabled());
    Child<QRadioButton>(dialog, "settings-reading")->setChecked(true);
    EXPECT_TRUE(Child<QLineEdit>(dialog, "settings-template")->isEnabled());
    Child<QLineEdit>(dialog, "settings-template")->setText("{date}{tab}{value}{enter}");
    // The indexes depend on the order of the items: 2 is Comma here, and 1 in the next box is
    // LeftOut.
    Child<QComboBox>(dialog, "settings-decimal-mark")->setCurrentIndex(2);
    Child<QComboBox>(dialog, "settings-unparsed")->setCurrentIndex(1);
    // The outer spaces are dropped and the one inside the path stays.
    Child<QLineEdit>(dialog, "settings-log-folder")->setText(" /srv/scale logs ");
    const UserSettings s = dialog.Values();
    EXPECT_EQ(s.typeWhat, TypeWhat::Reading);
    EXPECT_EQ(s.readingTemplate, "{date}{tab}{value}{enter}");
    EXPECT_EQ(s.decimalMark, DecimalMarkChoice::Comma);
    EXPECT_EQ(s.unparsedLines, UnparsedLines::LeftOut);
    EXPECT_EQ(s.logFolder, "/srv/scale logs");
}

TEST(QtSettingsDialogWidget, ZeroAndTareKeysAreNoneUntilTheirBoxIsTicked) {
    App();
    UserSettings current;
    current.tareHotKey = HotKey{HotKey::kControl | HotKey::kShift, 0x7A};  // F11
    QtSettingsDialog dialog(nullptr, UiLanguage::English, current, ",");
    auto* zero = Child<QCheckBox>(dialog, "settings-zero-hotkey");
    auto* zeroKey = Child<QComboBox>(dialog, "settings-zero-hotkey-key");
    EXPECT_FALSE(zero->isChecked());
    EXPECT_FALSE(zeroKey->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "settings-tare-hotkey")->isChecked());
    EXPECT_EQ(dialog.Values().zeroHotKey, std::nullopt);
    EXPECT_EQ(dialog.Values().tareHotKey, current.tareHotKey);

    // Ticked, it offers Ctrl+Alt+Z; another key can be chosen.
    zero->setChecked(true);
    EXPECT_TRUE(zeroKey->isEnabled());
    ASSERT_TRUE(dialog.Values().zeroHotKey);
    EXPECT_EQ(dialog.Values().zeroHotKey->Name(), "Ctrl+Alt+Z");
    zeroKey->setCurrentIndex(zeroKey->findText("F2"));
    EXPECT_EQ(dialog.Values().zeroHotKey->Name(), "Ctrl+Alt+F2");
    Child<QCheckBox>(dialog, "settings-tare-hotkey")->setChecked(false);
    EXPECT_EQ(dialog.Values().tareHotKey, std::nullopt);
}

}  // namespace
}  // namespace vantrel
