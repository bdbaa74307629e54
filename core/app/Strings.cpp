// Every text the user sees, in the three UI languages, from one table.
#include "Strings.h"

#include <map>
#include <stdexcept>
#include <string>

namespace vantrel {
namespace {

// Keeps one row for each text id, holding its name and its wording in English, Simplified and
// Traditional Chinese, and hands out pointers into those rows. Text and TextIdName both go through
// Row to Table, which builds the whole map on first use and never changes it afterwards, so the
// pointers stay good. BaudRateText turns a position in the baud list into an id, both for callers
// and while the map is being filled. kAllTextIds is a separate list written by hand: a new text
// needs an id in the enum, a row here and an entry in that list.
struct TextRow {
    const char* name;
    std::string english;
    std::string simplified;
    std::string traditional;
};

// Texts that exist once are the same in all three columns.
TextRow Once(const char* name, const std::string& text) {
    // `text` is copied into each column, so Text needs no special case for these rows. `name` is
    // kept as a bare pointer and must be a string literal or something else that lives as long as
    // the table.
    return {name, text, text, text};
}

void AddNetworkTexts(std::map<TextId, TextRow>& t) {
    t[TextId::NetLost] = {"NetLost", "Connection to {address} lost: {why}; connecting again",
                          "与 {address} 的连接已断开：{why}；正在重新连接",
                          "與 {address} 的連線已中斷：{why}；正在重新連線"};
    t[TextId::NetConnectedAgain] = {"NetConnectedAgain", "Connected again to {address}",
                                    "已重新连接到 {address}", "已重新連線到 {address}"};
    t[TextId::NetCannotConnect] = {"NetCannotConnect", "Connecting to {address}: {why}",
                                   "连接 {address} 失败：{why}", "連線 {address} 失敗：{why}"};
    t[TextId::NetClosedByPeer] = {"NetClosedByPeer", "closed by the other side", "对方关闭了连接",
                                  "對方關閉了連線"};
    t[TextId::NetErrorCode] = {"NetErrorCode", "error {code}", "错误 {code}", "錯誤 {code}"};
    t[TextId::NetNoConnections] = {"NetNoConnections", "this program has no network connections",
                                   "本程序没有网络连接功能", "本程式沒有網路連線功能"};
    t[TextId::NetGivenUp] = {"NetGivenUp", "given up", "已放弃", "已放棄"};
    t[TextId::NetComPortRefused] = {
        "NetComPortRefused",
        "The device server at {address} does not take the line settings (it declined RFC 2217): "
        "the line runs as set on the server.",
        "{address} 的设备服务器不接受串口参数（拒绝了 RFC 2217）：线路按服务器上的设置工作。",
        "{address} 的裝置伺服器不接受序列埠參數（拒絕了 RFC 2217）：線路依伺服器上的設定運作。"};
}

void AddReadingTexts(std::map<TextId, TextRow>& t) {
    t[TextId::ReadingGroup] = {"ReadingGroup", "What to type", "输入内容", "輸入內容"};
    t[TextId::ReadingAsSent] = {"ReadingAsSent", "As the scale sends it", "按秤发送的原样",
                                "按秤傳送的原樣"};
    t[TextId::ReadingTemplate] = {"ReadingTemplate",
                                  "The reading, as:", "读数，格式:", "讀數，格式:"};
    t[TextId::ReadingTemplateHint] = {
        "ReadingTemplateHint", "{value} {unit} {status} {date} {time} {raw}, keys {tab} {enter}",
        "{value} {unit} {status} {date} {time} {raw}，按键 {tab} {enter}",
        "{value} {unit} {status} {date} {time} {raw}，按鍵 {tab} {enter}"};
    t[TextId::ReadingUnknownField] = {"ReadingUnknownField",
                                      "Unknown field:", "未知字段:", "未知欄位:"};
    t[TextId::ReadingUnclosedField] = {"ReadingUnclosedField", "A '{' without its '}'",
                                       "'{' 缺少对应的 '}'", "'{' 缺少對應的 '}'"};
    t[TextId::ReadingDecimalMark] = {"ReadingDecimalMark", "Decimal mark:", "小数点:", "小數點:"};
    t[TextId::ReadingDecimalDesktop] = {"ReadingDecimalDesktop", "The desktop's", "跟随系统",
                                        "跟隨系統"};
    t[TextId::ReadingDecimalPoint] = {"ReadingDecimalPoint", "Point (.)", "句点 (.)", "句點 (.)"};
    t[TextId::ReadingDecimalComma] = {"ReadingDecimalComma", "Comma (,)", "逗号 (,)", "逗號 (,)"};
    t[TextId::ReadingUnparsed] = {"ReadingUnparsed",
                                  "Lines that are no reading:", "不是读数的行:", "不是讀數的行:"};
    t[TextId::ReadingUnparsedTyped] = {"ReadingUnparsedTyped", "Typed as sent", "按原样输入",
                                       "按原樣輸入"};
    t[TextId::ReadingUnparsedLeftOut] = {"ReadingUnparsedLeftOut", "Left out", "忽略", "略過"};
    t[TextId::ReadingLogFolder] = {
        "ReadingLogFolder", "Log of readings, folder:", "读数日志文件夹:", "讀數記錄資料夾:"};
    t[TextId::ReadingLogChoose] = {"ReadingLogChoose", "Choose...", "选择...", "選擇..."};
    t[TextId::ReadingLogNone] = {"ReadingLogNone", "No log", "不记录", "不記錄"};
    t[TextId::LogProblem] = {"LogProblem", "The log of readings cannot be written; typing goes on.",
                             "无法写入读数日志；输入照常进行。",
                             "無法寫入讀數記錄；輸入照常進行。"};
    t[TextId::StableLinesLeftOut] = {
        "StableLinesLeftOut",
        "Type stable readings only: lines whose format is not known, or that do not say whether "
        "the weight is stable, are not typed. Such a line:",
        "仅输入稳定读数：格式未知或未说明重量是否稳定的行不会输入。例如这一行：",
        "僅輸入穩定讀數：格式未知或未說明重量是否穩定的行不會輸入。例如這一行："};
    t[TextId::OwnGroup] = {"OwnGroup", "The scale's last lines", "秤最近发送的行", "秤最近傳送的行"};
    t[TextId::OwnPattern] = {"OwnPattern", "Own format:", "自定义格式:", "自訂格式:"};
    t[TextId::OwnPatternHint] = {"OwnPatternHint", "{value} {unit} {status:ST=stable,US=moving,OL=overload} {skip}; a blank matches any blanks", "{value} {unit} {status:ST=stable,US=moving,OL=overload} {skip}；空格匹配任意个空格", "{value} {unit} {status:ST=stable,US=moving,OL=overload} {skip}；空格匹配任意個空格"};
    t[TextId::OwnNoReading] = {"OwnNoReading", "no reading", "不是读数", "不是讀數"};
    t[TextId::OwnNoLines] = {"OwnNoLines", "No line received yet.", "尚未收到任何行。", "尚未收到任何行。"};
    t[TextId::OwnFaultTooLong] = {"OwnFaultTooLong", "The format is longer than 256 characters.", "格式超过 256 个字符。", "格式超過 256 個字元。"};
    t[TextId::OwnFaultUnclosed] = {"OwnFaultUnclosed", "A '{' without its '}':", "'{' 缺少对应的 '}':", "'{' 缺少對應的 '}':"};
    t[TextId::OwnFaultStrayClose] = {"OwnFaultStrayClose", "A '}' that closes nothing (write }} for the brace itself):", "多余的 '}'（括号本身请写 }}）:", "多餘的 '}'（括號本身請寫 }}）:"};
    t[TextId::OwnFaultUnknownField] = {"OwnFaultUnknownField", "Unknown field (value, unit, status and skip are fields):", "未知字段（可用 value、unit、status、skip）:", "未知欄位（可用 value、unit、status、skip）:"};
    t[TextId::OwnFaultNoValue] = {"OwnFaultNoValue", "The format needs {value}.", "格式需要 {value}。", "格式需要 {value}。"};
    t[TextId::OwnFaultTwice] = {"OwnFaultTwice", "A field given twice:", "字段重复:", "欄位重複:"};
    t[TextId::OwnFaultNoStatusWords] = {"OwnFaultNoStatusWords", "List the status words, e.g. {status:ST=stable,US=moving}:", "请列出状态词，例如 {status:ST=stable,US=moving}:", "請列出狀態詞，例如 {status:ST=stable,US=moving}:"};
    t[TextId::OwnFaultNoMeaning] = {"OwnFaultNoMeaning", "A status word without its meaning (WORD=stable, moving, overload, underload or error):", "状态词缺少含义（词=stable、moving、overload、underload 或 error）:", "狀態詞缺少含義（詞=stable、moving、overload、underload 或 error）:"};
    t[TextId::OwnFaultUnknownMeaning] = {"OwnFaultUnknownMeaning", "Unknown meaning (stable, moving, overload, underload or error):", "未知含义（stable、moving、overload、underload 或 error）:", "未知含義（stable、moving、overload、underload 或 error）:"};
    t[TextId::OwnFaultFieldsTouch] = {"OwnFaultFieldsTouch", "{unit} and {skip} need a blank or other text after them: they would take in what follows.", "{unit} 和 {skip} 后面需要空格或其他文字，否则会吞掉后面的内容。", "{unit} 和 {skip} 後面需要空格或其他文字，否則會吞掉後面的內容。"};
    t[TextId::OwnLinesButton] = {"OwnLinesButton", "The scale's last lines...", "秤最近发送的行...", "秤最近傳送的行..."};
    t[TextId::HidScaleGone] = {
        "HidScaleGone",
        "The HID scale %1 is gone (unplugged?): %2. It is read again when it is plugged back in.",
        "HID 秤 %1 已断开（被拔出？）：%2。重新插上后会再次读取。",
        "HID 秤 %1 已中斷（被拔出？）：%2。重新插上後會再次讀取。"};
    t[TextId::HidScaleBack] = {"HidScaleBack", "The HID scale %1 is plugged in; it is read from now on.",
                               "HID 秤 %1 已插上，从现在起读取。", "HID 秤 %1 已插上，從現在起讀取。"};
    t[TextId::HidScaleAwaited] = {
        "HidScaleAwaited",
        "The HID scale %1 is not plugged in. It is read as soon as it is; until then nothing is "
        "typed.",
        "HID 秤 %1 未插上。插上后会立即读取；在此之前不会输入任何内容。",
        "HID 秤 %1 未插上。插上後會立即讀取；在此之前不會輸入任何內容。"};
    t[TextId::MenuOpenLogFolder] = {"MenuOpenLogFolder", "Open the log folder", "打开日志文件夹",
                                    "開啟記錄資料夾"};
    t[TextId::ReadingLogRelative] = {"ReadingLogRelative", "The log folder must be a full path.",
                                     "日志文件夹必须是完整路径。", "記錄資料夾必須是完整路徑。"};
    t[TextId::LogFolderNone] = {
        "LogFolderNone", "No folder is chosen for the log of readings (Settings...).",
        "尚未选择读数日志文件夹(设置...)。", "尚未選擇讀數記錄資料夾(設定...)。"};
    t[TextId::LogFolderNotOpened] = {"LogFolderNotOpened", "The log folder could not be opened:",
                                     "无法打开日志文件夹:", "無法開啟記錄資料夾:"};
    t[TextId::ImeNotClosed] = {
        "ImeNotClosed",
        "The input method of the window typed into could not be switched to direct input: letters "
        "in readings may be converted. Switch it to English (direct input) or turn it off while "
        "readings are typed; typing goes on.",
        "无法将接收输入的窗口的输入法切换为直接输入：读数中的字母可能被转换。输入读数时，请把输入法"
        "切换为英文（直接输入）或关闭；输入照常进行。",
        "無法將接收輸入的視窗的輸入法切換為直接輸入：讀數中的字母可能被轉換。輸入讀數時，請把輸入法"
        "切換為英文（直接輸入）或關閉；輸入照常進行。"};
}

void AddSettingsTexts(std::map<TextId, TextRow>& t) {
    t[TextId::SettingsItem] = {"SettingsItem", "Settings...", "设置...", "設定..."};
    t[TextId::SettingsCaption] = {"SettingsCaption", "Settings", "设置", "設定"};
    t[TextId::SettingsTyping] = {"SettingsTyping", "Typing", "输入", "輸入"};
    t[TextId::SettingsKeyDelay] = {
        "SettingsKeyDelay", "Pause between characters (ms):", "字符间隔(毫秒):", "字元間隔(毫秒):"};
    t[TextId::SettingsTypeMethod] = {"SettingsTypeMethod",
                                     "Type characters:", "字符输入方式:", "字元輸入方式:"};
    t[TextId::SettingsTypeLayout] = {"SettingsTypeLayout", "By the target's keyboard layout",
                                     "按目标窗口的键盘布局", "按目標視窗的鍵盤配置"};
    t[TextId::SettingsTypeUnicode] = {"SettingsTypeUnicode", "As Unicode characters",
                                      "作为 Unicode 字符", "作為 Unicode 字元"};
    t[TextId::SettingsTypeUsKeys] = {"SettingsTypeUsKeys", "As fixed US keys", "按固定的美式键位",
                                     "按固定的美式鍵位"};
    t[TextId::SettingsAfterReading] = {
        "SettingsAfterReading", "After each reading, press:", "每次读数后按:", "每次讀數後按:"};
    t[TextId::SettingsAfterNothing] = {"SettingsAfterNothing", "Nothing", "不按键", "不按鍵"};
    t[TextId::SettingsAfterEnter] = {"SettingsAfterEnter", "Enter", "回车键", "Enter 鍵"};
    t[TextId::SettingsAfterTab] = {"SettingsAfterTab", "Tab", "Tab 键", "Tab 鍵"};
    t[TextId::SettingsAsk] = {"SettingsAsk", "Ask the scale", "向秤请求读数", "向秤請求讀數"};
    t[TextId::SettingsAskOff] = {"SettingsAskOff", "Off", "关闭", "關閉"};
    t[TextId::SettingsAskTimer] = {"SettingsAskTimer", "Every (ms):", "每隔(毫秒):", "每隔(毫秒):"};
    t[TextId::SettingsAskHotKey] = {"SettingsAskHotKey",
                                    "On the hot key:", "按热键时:", "按熱鍵時:"};
    t[TextId::SettingsRequest] = {"SettingsRequest", "Request:", "请求命令:", "請求命令:"};
    t[TextId::SettingsRequestOwn] = {"SettingsRequestOwn",
                                     "Own request:", "自定义命令:", "自訂命令:"};
    t[TextId::SettingsRequestHint] = {"SettingsRequestHint", "\\r = CR, \\n = LF, \\xHH = any byte",
                                      "\\r = CR，\\n = LF，\\xHH = 任意字节",
                                      "\\r = CR，\\n = LF，\\xHH = 任意位元組"};
    t[TextId::SettingsStableOnly] = {"SettingsStableOnly", "Type stable readings only",
                                     "仅输入稳定读数", "僅輸入穩定讀數"};
    t[TextId::SettingsLineEnd] = {"SettingsLineEnd", "Type at the line end (CR or LF)",
                                  "收到行尾(CR 或 LF)即输入", "收到行尾(CR 或 LF)即輸入"};
    t[TextId::SettingsStartWithSession] = {"SettingsStartWithSession", "Start with the session",
                                           "登录时启动", "登入時啟動"};
    t[TextId::SettingsHotKeyMissing] = {"SettingsHotKeyMissing",
                                        "A global hot key is not available on this desktop.",
                                        "此桌面不支持全局热键。", "此桌面不支援全域熱鍵。"};
    t[TextId::SettingsHotKeyTaken] = {"SettingsHotKeyTaken",
                                      "Another program already uses this hot key.",
                                      "其他程序已占用此热键。", "其他程式已佔用此熱鍵。"};
    t[TextId::SettingsHotKeyRule] = {
        "SettingsHotKeyRule", "A letter or digit needs Ctrl, Alt or Super with it.",
        "字母或数字须与 Ctrl、Alt 或 Super 组合。", "字母或數字須與 Ctrl、Alt 或 Super 組合。"};
    t[TextId::SettingsBadRequest] = {"SettingsBadRequest",
                                     "The own request is not valid; write control bytes as \\r, "
                                     "\\n or \\xHH.",
                                     "自定义命令无效；控制字节请写作 \\r、\\n 或 \\xHH。",
                                     "自訂命令無效；控制位元組請寫作 \\r、\\n 或 \\xHH。"};
    t[TextId::SettingsAutostartFailed] = {"SettingsAutostartFailed",
                                          "Starting with the session could not be changed:",
                                          "无法更改登录时启动:", "無法變更登入時啟動:"};
    t[TextId::SettingsOk] = {"SettingsOk", "OK", "确定", "確定"};
    t[TextId::SettingsCancel] = {"SettingsCancel", "Cancel", "取消", "取消"};
    t[TextId::SettingsLine] = {"SettingsLine", "Line", "串口参数", "序列埠參數"};
    t[TextId::SettingsDataBits] = {"SettingsDataBits", "Data bits:", "数据位:", "資料位元:"};
    t[TextId::SettingsParity] = {"SettingsParity", "Parity:", "校验:", "同位檢查:"};
    t[TextId::SettingsParityNone] = {"SettingsParityNone", "None", "无", "無"};
    t[TextId::SettingsParityEven] = {"SettingsParityEven", "Even", "偶校验", "偶同位"};
    t[TextId::SettingsParityOdd] = {"SettingsParityOdd", "Odd", "奇校验", "奇同位"};
    t[TextId::SettingsParityMark] = {"SettingsParityMark", "Mark (always 1)", "标记(恒为 1)",
                                     "標記(恆為 1)"};
    t[TextId::SettingsParitySpace] = {"SettingsParitySpace", "Space (always 0)", "空格(恒为 0)",
                                      "空白(恆為 0)"};
    t[TextId::SettingsStopBits] = {"SettingsStopBits", "Stop bits:", "停止位:", "停止位元:"};
    t[TextId::SettingsFlow] = {"SettingsFlow", "Flow control:", "流控制:", "流量控制:"};
    t[TextId::SettingsFlowNone] = {"SettingsFlowNone", "None", "无", "無"};
    t[TextId::SettingsFlowRtsCts] = {"SettingsFlowRtsCts", "RTS/CTS (hardware)", "RTS/CTS(硬件)",
                                     "RTS/CTS(硬體)"};
    t[TextId::SettingsFlowXonXoff] = {"SettingsFlowXonXoff", "XON/XOFF (software)",
                                      "XON/XOFF(软件)", "XON/XOFF(軟體)"};
    t[TextId::SettingsRaiseDtrRts] = {"SettingsRaiseDtrRts",
                                      "Raise DTR and RTS while the port is open",
                                      "端口打开时置高 DTR 和 RTS", "連接埠開啟時拉高 DTR 與 RTS"};
    t[TextId::SettingsNetwork] = {"SettingsNetwork", "Scale on the network", "网络秤", "網路秤"};
    t[TextId::SettingsNetworkHost] = {"SettingsNetworkHost", "Host (empty: none):",
                                      "主机(留空:无):", "主機(留空:無):"};
    t[TextId::SettingsNetworkPort] = {"SettingsNetworkPort", "TCP port:", "TCP 端口:",
                                      "TCP 連接埠:"};
    t[TextId::SettingsNetworkComPort] = {"SettingsNetworkComPort",
                                         "The device server takes the line settings (RFC 2217)",
                                         "由设备服务器设置串口参数 (RFC 2217)",
                                         "由裝置伺服器設定序列埠參數 (RFC 2217)"};
    t[TextId::SettingsNetworkBadHost] = {
        "SettingsNetworkBadHost",
        "The host is not a name or an address; use letters, digits, '.', '-' and ':'.",
        "主机不是名称或地址；请使用字母、数字、'.'、'-' 和 ':'。",
        "主機不是名稱或位址；請使用字母、數字、'.'、'-' 和 ':'。"};
    t[TextId::FindItem] = {"FindItem", "Find the scale...", "查找秤...", "尋找秤..."};
    t[TextId::FindCaption] = {"FindCaption", "Find the scale", "查找秤", "尋找秤"};
    t[TextId::FindNote] = {
        "FindNote",
        "The search closes the port, then tries every serial port at each baud rate and "
        "framing. It listens first; to a port that stays silent it writes only four short "
        "requests (A&D Q, MT-SICS SI, Sartorius ESC P, Ohaus IP). Nothing is typed while it runs.",
        "搜索会先关闭端口，然后以每种波特率和帧格式尝试每个串口。它先监听；只向保持静默的端口写入"
        "四条简短的请求（A&D Q、MT-SICS SI、Sartorius ESC P、Ohaus "
        "IP）。搜索期间不会输入任何内容。",
        "搜尋會先關閉連接埠，然後以每種鮑率和框架格式嘗試每個序列埠。它先監聽；只向保持靜默的連接埠"
        "寫入四條簡短的請求（A&D Q、MT-SICS SI、Sartorius ESC P、Ohaus "
        "IP）。搜尋期間不會輸入任何內容。"};
    t[TextId::FindStart] = {"FindStart", "Start", "开始", "開始"};
    t[TextId::FindTrying] = {"FindTrying", "Trying {port} at {setting}",
                             "正在尝试 {port}，{setting}", "正在嘗試 {port}，{setting}"};
    t[TextId::FindFound] = {"FindFound", "{family} on {port}, {baud} baud, {framing}: {reading}",
                            "{port} 上的 {family}，{baud} 波特，{framing}：{reading}",
                            "{port} 上的 {family}，{baud} 鮑，{framing}：{reading}"};
    t[TextId::FindAsks] = {"FindAsks",
                           "The scale prints only when asked: Vantrel will ask it every {ms} ms.",
                           "该秤仅在被询问时打印：Vantrel 将每 {ms} 毫秒询问一次。",
                           "該秤僅在被詢問時列印：Vantrel 將每 {ms} 毫秒詢問一次。"};
    t[TextId::FindUse] = {"FindUse", "Use it", "使用", "使用"};
    t[TextId::FindNothing] = {
        "FindNothing",
        "No scale was found. Tried {ports}: listening at every baud rate, and asking at 8N1, 7E1 "
        "and 7O1. Check the cable and the adapter, that the scale is on, and the scale's print "
        "settings (printing by itself or on request, its baud rate and framing).",
        "未找到秤。已尝试 {ports}：以每种波特率监听，并以 8N1、7E1 和 7O1 "
        "询问。请检查电缆和适配器、"
        "秤是否已开启，以及秤的打印设置（自动打印或按请求打印、波特率和帧格式）。",
        "未找到秤。已嘗試 {ports}：以每種鮑率監聽，並以 8N1、7E1 和 7O1 詢問。請檢查纜線和轉接器、"
        "秤是否已開啟，以及秤的列印設定（自動列印或依請求列印、鮑率和框架格式）。"};
    t[TextId::FindNoteNetwork] = {
        "FindNoteNetwork",
        "It also searches the scale on the network at {address}, and no other address. Over raw "
        "TCP the device server sets the line, so only the scale's kind and request are tried; "
        "with COM port control every baud rate and framing is tried, sent to the device server.",
        "它还会搜索位于 {address} 的网络秤，不会尝试其他地址。使用原始 TCP "
        "时由设备服务器设置线路，因此只尝试秤的类型和请求；使用 COM "
        "端口控制时会尝试每种波特率和帧格式，并发送给设备服务器。",
        "它還會搜尋位於 {address} 的網路秤，不會嘗試其他位址。使用原始 TCP "
        "時由裝置伺服器設定線路，因此只嘗試秤的類型和請求；使用 COM "
        "連接埠控制時會嘗試每種鮑率和框架格式，並傳送給裝置伺服器。"};
    t[TextId::FindTryingAddress] = {
        "FindTryingAddress", "Trying {address}, its line as the device server sets it",
        "正在尝试 {address}，线路由设备服务器设置", "正在嘗試 {address}，線路由裝置伺服器設定"};
    t[TextId::FindFoundAddress] = {"FindFoundAddress",
                                   "{family} at {address}, its line as the device server sets it: "
                                   "{reading}",
                                   "{address} 上的 {family}，线路由设备服务器设置：{reading}",
                                   "{address} 上的 {family}，線路由裝置伺服器設定：{reading}"};
    t[TextId::FindNothingAddress] = {
        "FindNothingAddress",
        "No scale answered at {address}. Check the host and the TCP port, that the device server "
        "is on and its serial side is connected to the scale, and (over raw TCP) the line "
        "settings on the device server.",
        "{address} 上没有秤应答。请检查主机和 TCP "
        "端口、设备服务器是否已开启且其串口一侧已连接到秤，以及（使用原始 TCP "
        "时）设备服务器上的线路设置。",
        "{address} 上沒有秤應答。請檢查主機和 TCP "
        "連接埠、裝置伺服器是否已開啟且其序列埠一側已連接到秤，以及（使用原始 TCP "
        "時）裝置伺服器上的線路設定。"};
    t[TextId::FindFoundHid] = {
        "FindFoundHid",
        "{name}: a USB scale. Its reports say what it weighs, so there is nothing to try.",
        "{name}：USB 秤。它的报告会说明所称的重量，因此无需尝试。",
        "{name}：USB 秤。它的報告會說明所稱的重量，因此無需嘗試。"};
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
        t[TextId::MenuZero] = {"MenuZero", "Zero", "置零", "歸零"};
        t[TextId::MenuTare] = {"MenuTare", "Tare", "去皮", "去皮"};
        t[TextId::MenuPrint] = {"MenuPrint", "Print", "打印", "列印"};
        t[TextId::SettingsZeroHotKey] = {
            "SettingsZeroHotKey", "Zero the scale on the hot key:", "按热键置零:", "按熱鍵歸零:"};
        t[TextId::SettingsTareHotKey] = {"SettingsTareHotKey",
                                         "Tare on the hot key:", "按热键去皮:", "按熱鍵去皮:"};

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
        t[TextId::DesktopEndedTyping] = {
            "DesktopEndedTyping",
            "Typing stopped: the desktop (%1) ended " + brand +
                "'s control of the keyboard. The port was closed so that no reading is lost "
                "unseen; open it again and allow " +
                brand + " to type when the desktop asks.",
            "输入已停止：桌面（%1）结束了 " + brand +
                " 对键盘的控制。端口已关闭，以免读数在无人察觉时丢失；请重新打开端口，并在桌面询问"
                "时允许 " +
                brand + " 输入。",
            "輸入已停止：桌面（%1）結束了 " + brand +
                " 對鍵盤的控制。連接埠已關閉，以免讀數在無人察覺時遺失；請重新打開連接埠，並在桌面"
                "詢問時允許 " +
                brand + " 輸入。"};
        AddSettingsTexts(t);
        AddReadingTexts(t);
        AddNetworkTexts(t);
        return t;
    }();
    return table;
}

// Finds the row for `id`, or throws with the number in the message: 105, which the enum skips,
// gives "no text for id 105". It uses find because [] would add an empty row and does not compile
// on a const map.
const TextRow& Row(TextId id) {
    auto found = Table().find(id);
    if (found == Table().end())
        throw std::out_of_range("no text for id " + std::to_string(int(id)));
    return found->second;
}

}  // namespace

const std::array<TextId, 148> kAllTextIds = {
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
    TextId::DesktopEndedTyping,
    TextId::SettingsItem,
    TextId::SettingsCaption,
    TextId::SettingsTyping,
    TextId::SettingsKeyDelay,
    TextId::SettingsTypeMethod,
    TextId::SettingsTypeLayout,
    TextId::SettingsTypeUnicode,
    TextId::SettingsTypeUsKeys,
    TextId::SettingsAfterReading,
    TextId::SettingsAfterNothing,
    TextId::SettingsAfterEnter,
    TextId::SettingsAfterTab,
    TextId::SettingsAsk,
    TextId::SettingsAskOff,
    TextId::SettingsAskTimer,
    TextId::SettingsAskHotKey,
    TextId::SettingsRequest,
    TextId::SettingsRequestOwn,
    TextId::SettingsRequestHint,
    TextId::SettingsStableOnly,
    TextId::SettingsLineEnd,
    TextId::SettingsStartWithSession,
    TextId::SettingsHotKeyMissing,
    TextId::SettingsHotKeyTaken,
    TextId::SettingsHotKeyRule,
    TextId::SettingsBadRequest,
    TextId::SettingsAutostartFailed,
    TextId::SettingsOk,
    TextId::SettingsCancel,
    TextId::SettingsLine,
    TextId::SettingsDataBits,
    TextId::SettingsParity,
    TextId::SettingsParityNone,
    TextId::SettingsParityEven,
    TextId::SettingsParityOdd,
    TextId::SettingsParityMark,
    TextId::SettingsParitySpace,
    TextId::SettingsStopBits,
    TextId::SettingsFlow,
    TextId::SettingsFlowNone,
    TextId::SettingsFlowRtsCts,
    TextId::SettingsFlowXonXoff,
    TextId::SettingsRaiseDtrRts,
    TextId::SettingsNetwork,
    TextId::SettingsNetworkHost,
    TextId::SettingsNetworkPort,
    TextId::SettingsNetworkComPort,
    TextId::SettingsNetworkBadHost,
    TextId::ReadingGroup,
    TextId::ReadingAsSent,
    TextId::ReadingTemplate,
    TextId::ReadingTemplateHint,
    TextId::ReadingUnknownField,
    TextId::ReadingUnclosedField,
    TextId::ReadingDecimalMark,
    TextId::ReadingDecimalDesktop,
    TextId::ReadingDecimalPoint,
    TextId::ReadingDecimalComma,
    TextId::ReadingUnparsed,
    TextId::ReadingUnparsedTyped,
    TextId::ReadingUnparsedLeftOut,
    TextId::ReadingLogFolder,
    TextId::ReadingLogChoose,
    TextId::ReadingLogNone,
    TextId::LogProblem,
    TextId::MenuOpenLogFolder,
    TextId::ReadingLogRelative,
    TextId::LogFolderNone,
    TextId::LogFolderNotOpened,
    TextId::ImeNotClosed,
    TextId::StableLinesLeftOut,
    TextId::FindItem,
    TextId::FindCaption,
    TextId::FindNote,
    TextId::FindStart,
    TextId::FindTrying,
    TextId::FindFound,
    TextId::FindAsks,
    TextId::FindUse,
    TextId::FindNothing,
    TextId::FindNoteNetwork,
    TextId::FindTryingAddress,
    TextId::FindFoundAddress,
    TextId::FindNothingAddress,
    TextId::FindFoundHid,
    TextId::MenuZero,
    TextId::MenuTare,
    TextId::MenuPrint,
    TextId::SettingsZeroHotKey,
    TextId::SettingsTareHotKey,
    TextId::OwnGroup,
    TextId::OwnPattern,
    TextId::OwnPatternHint,
    TextId::OwnNoReading,
    TextId::OwnNoLines,
    TextId::OwnFaultTooLong,
    TextId::OwnFaultUnclosed,
    TextId::OwnFaultStrayClose,
    TextId::OwnFaultUnknownField,
    TextId::OwnFaultNoValue,
    TextId::OwnFaultTwice,
    TextId::OwnFaultNoStatusWords,
    TextId::OwnFaultNoMeaning,
    TextId::OwnFaultUnknownMeaning,
    TextId::OwnFaultFieldsTouch,
    TextId::OwnLinesButton,
    TextId::NetLost,
    TextId::NetConnectedAgain,
    TextId::NetCannotConnect,
    TextId::NetClosedByPeer,
    TextId::NetErrorCode,
    TextId::NetNoConnections,
    TextId::NetGivenUp,
    TextId::NetComPortRefused,
    TextId::HidScaleGone,
    TextId::HidScaleBack,
    TextId::HidScaleAwaited,
};

// The index is unsigned, so one comparison covers the whole range: 0 to 7 pass and 8 throws.
TextId BaudRateText(std::size_t index) {
    if (index >= kBaudEntryCount) throw std::out_of_range("baud list has 8 entries");
    // Works only while BaudRate0 to BaudRate7 have consecutive values in the enum; index 7 gives
    // 1200 + 7 = 1207, which is BaudRate7.
    return static_cast<TextId>(static_cast<std::size_t>(TextId::BaudRate0) + index);
}

const char* Text(UiLanguage language, TextId id) {
    // Looked up before the language is considered, so an id without a row throws whichever
    // language is asked for.
    const TextRow& row = Row(id);
    switch (language) {
        case UiLanguage::Simplified:
            return row.simplified.c_str();
        case UiLanguage::Traditional:
            return row.traditional.c_str();
        case UiLanguage::English:
            // English leaves the switch and shares the return below with any value that is none of
            // the three. A raw locale id must go through TextSetFor first: 1028 cast straight to
            // UiLanguage would end up here as English, while TextSetFor gives Traditional.
            break;
    }
    return row.english.c_str();
}

const char* TextIdName(TextId id) {
    // Returns the fixed name from the row, the same in every UI language; like Text, it throws for
    // an id without a row.
    return Row(id).name;
}

}  // namespace vantrel
