// Every text the user sees, in the three UI languages, from one table.
#include "Strings.h"

#include <map>
#include <stdexcept>
#include <string>

namespace vantrel {
namespace {

struct TextRow {
    const char* name;
    std::string english;
    std::string simplified;
    std::string traditional;
};

// Texts that exist once are the same in all three columns.
TextRow Once(const char* name, const std::string& text) {
    return {name, text, text, text};
}

const std::map<TextId, TextRow>& Table() {
    static const std::map<TextId, TextRow> table = [] {
        const std::string brand = kBrandName;
        const std::string address = kMakerAddress;
        std::map<TextId, TextRow> t;
        // The About item reads the same, in Chinese, whatever the UI language.
        t[TextId::AboutItem] = Once("AboutItem", "关于 " + brand + "(&A)...");
        t[TextId::OpenCaption] = {"OpenCaption", "Open", "打开", "打開"};
        t[TextId::CloseCaption] = {"CloseCaption", "Close", "关闭", "關閉"};
        t[TextId::TrayTip] = {"TrayTip", brand + " electronic weighing assistant " + address,
                              brand + "称重助手 " + address, brand + "稱重助手 " + address};
        t[TextId::OpenFailed] = {"OpenFailed", "Open fail", "打开失败", "打開失敗"};
        t[TextId::MainCaption] = Once("MainCaption", brand + " " + address);

        t[TextId::MenuPopup] = Once("MenuPopup", "Popup");
        t[TextId::MenuRecovery] = {"MenuRecovery", "Recovery", "显示主窗口", "顯示主窗口"};
        t[TextId::MenuMinimize] = {"MenuMinimize", "Minimize", "最小化", "最小化"};
        t[TextId::MenuNormalMode] = {"MenuNormalMode", "Normal Mode", "普通模式", "普通模式"};
        t[TextId::MenuOnlyWeight] = {"MenuOnlyWeight", "Only weight", "仅重量", "僅重量"};
        t[TextId::MenuOnlyNumber] = {"MenuOnlyNumber", "Only number", "仅数字", "僅數量"};
        t[TextId::MenuExit] = {"MenuExit", "Exit", "退出", "退出"};

        // The seventh rate is 56000, not 57600.
        const char* const rates[kBaudEntryCount] = {"1200",  "2400",  "4800",  "9600",
                                                    "19200", "38400", "56000", "115200"};
        const char* const rateNames[kBaudEntryCount] = {"BaudRate0", "BaudRate1", "BaudRate2",
                                                        "BaudRate3", "BaudRate4", "BaudRate5",
                                                        "BaudRate6", "BaudRate7"};
        for (std::size_t i = 0; i < kBaudEntryCount; ++i) {
            t[BaudRateText(i)] = Once(rateNames[i], rates[i]);
        }

        t[TextId::LanguageSimplified] = Once("LanguageSimplified", "简体中文");
        t[TextId::LanguageTraditional] = Once("LanguageTraditional", "繁体中文");
        t[TextId::LanguageEnglish] = Once("LanguageEnglish", "English");

        t[TextId::AboutCaption] = Once("AboutCaption", "About " + brand);
        t[TextId::AboutVersion] = Once("AboutVersion", brand + "，1.0");  // full-width comma
        t[TextId::AboutSecondLine] = Once("AboutSecondLine", "Serial scale keyboard wedge");
        t[TextId::AboutLinkText] = Once("AboutLinkText", brand + " - Vantrel Example Co., Ltd.");
        t[TextId::AboutLinkTarget] = Once("AboutLinkTarget", address);
        t[TextId::AboutOk] = Once("AboutOk", "OK");
        return t;
    }();
    return table;
}

const TextRow& Row(TextId id) {
    auto found = Table().find(id);
    if (found == Table().end())
        throw std::out_of_range("no text for id " + std::to_string(int(id)));
    return found->second;
}

}  // namespace

const std::array<TextId, 30> kAllTextIds = {
    TextId::AboutItem,
    TextId::OpenCaption,
    TextId::CloseCaption,
    TextId::TrayTip,
    TextId::OpenFailed,
    TextId::MainCaption,
    TextId::MenuPopup,
    TextId::MenuRecovery,
    TextId::MenuMinimize,
    TextId::MenuNormalMode,
    TextId::MenuOnlyWeight,
    TextId::MenuOnlyNumber,
    TextId::MenuExit,
    TextId::BaudRate0,
    TextId::BaudRate1,
    TextId::BaudRate2,
    TextId::BaudRate3,
    TextId::BaudRate4,
    TextId::BaudRate5,
    TextId::BaudRate6,
    TextId::BaudRate7,
    TextId::LanguageSimplified,
    TextId::LanguageTraditional,
    TextId::LanguageEnglish,
    TextId::AboutCaption,
    TextId::AboutVersion,
    TextId::AboutSecondLine,
    TextId::AboutLinkText,
    TextId::AboutLinkTarget,
    TextId::AboutOk,
};

TextId BaudRateText(std::size_t index) {
    if (index >= kBaudEntryCount) throw std::out_of_range("baud list has 8 entries");
    return static_cast<TextId>(static_cast<std::size_t>(TextId::BaudRate0) + index);
}

const char* Text(UiLanguage language, TextId id) {
    const TextRow& row = Row(id);
    switch (language) {
        case UiLanguage::Simplified:
            return row.simplified.c_str();
        case UiLanguage::Traditional:
            return row.traditional.c_str();
        case UiLanguage::English:
            break;
    }
    return row.english.c_str();
}

const char* TextIdName(TextId id) {
    return Row(id).name;
}

}  // namespace vantrel
