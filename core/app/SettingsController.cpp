// SettingsController: the settings reach the typing path, the port's writer and the platform.
#include "SettingsController.h"

#include "keys/KeystrokeOwner.h"
#include "output/ReadingLog.h"
#include "output/ReadingOutput.h"
#include "output/ReadingPlatform.h"
#include "readings/OwnFormatInUse.h"
#include "serial/CComPort.h"

namespace vantrel {

// Holds the user's settings and passes them to what acts on them: the typing owner, the port, the
// reading output and the platform's hot key. Load, OnSettings and UseFoundScale each change
// settings_ and finish in Apply, which sends the whole set again instead of the differences; the
// last two save first. Apply leaves hotKeyHeld_ and tellLateFailure_ behind for OnHotKeyAnswer,
// which handles a registration whose outcome was still pending.
SettingsController::SettingsController(ProfileStore& profile, CComPort& port, KeystrokeOwner& owner,
                                       SettingsPlatform& platform)
    : profile_(profile), port_(port), owner_(owner), platform_(platform) {}

void SettingsController::Load() {
    settings_ = LoadUserSettings(profile_);
    // A key another program holds at start-up is not worth a message box before the window.
    Apply(false);
}

void SettingsController::OnSettings() {
    const std::optional<UserSettings> edited = platform_.EditSettings(settings_);
    if (!edited) return;
    // Compared before settings_ is overwritten, so the platform's session start is touched only
    // when the choice changed.
    const bool sessionChanged = edited->startWithSession != settings_.startWithSession;
    settings_ = *edited;
    if (sessionChanged) {
        std::string error;
        if (!platform_.SetStartWithSession(settings_.startWithSession, error)) {
            // The value is known to have changed, so flipping it restores the old one, and the
            // save and Apply below then use that.
            settings_.startWithSession = !settings_.startWithSession;
            platform_.ShowSettingsMessage(platform_.SettingsText(TextId::SettingsAutostartFailed) +
                                          "\n" + error);
        }
    }
    // A profile that cannot be written keeps the old values on disk; this run uses the new ones.
    (void)SaveUserSettings(profile_, settings_);
    Apply(true);
}

void SettingsController::OnOpenLogFolder() {
    if (settings_.logFolder.empty()) {
        platform_.ShowSettingsMessage(platform_.SettingsText(TextId::LogFolderNone));
        return;
    }
    std::string error;
    if (!platform_.OpenFolder(settings_.logFolder, error)) {
        platform_.ShowSettingsMessage(platform_.SettingsText(TextId::LogFolderNotOpened) + "\n" +
                                      error);
    }
}

void SettingsController::UseFoundScale(const SearchResult& found) {
    // The search heard the scale on this line; a flow control or modem lines held low that the
    // search did not use could keep a handshake scale silent.
    settings_.line = found.setting.LineAsOpened();
    if (found.onRequest) {
        settings_.ask = AskScale::Timer;
        settings_.askIntervalMs = found.askIntervalMs;
        settings_.requestPreset = found.request;
    } else if (settings_.ask == AskScale::Timer) {
        // It printed by itself: requests on a timer would bring readings it was not asked for
        // before. A hot key asks only when pressed and stays.
        settings_.ask = AskScale::Off;
    }
    (void)SaveUserSettings(profile_, settings_);
    Apply(true);
}

void SettingsController::OnHotKey() {
    if (settings_.ask != AskScale::HotKey) return;
    port_.AskNow();
    if (ask_) ask_();
}

// A pending registration stays held either way: releasing it also withdraws a request the
// desktop has not answered yet.
void SettingsController::OnHotKeyAnswer(HotKeyStatus status) {
    const bool tell = tellLateFailure_;
    tellLateFailure_ = false;
    if (!hotKeyHeld_ || settings_.ask != AskScale::HotKey) return;
    if (tell && status != HotKeyStatus::Registered) TellHotKeyFailure(status, settings_.askHotKey);
}

void SettingsController::Apply(bool tellHotKeyFailure) {
    owner_.keyDelay = settings_.keyDelayMs;
    owner_.typingMethod = static_cast<std::int32_t>(settings_.typingMethod);
    owner_.keyAfterReading = static_cast<std::int32_t>(settings_.afterReading);
    owner_.stableOnly = settings_.stableOnly;
    port_.SetChunkAtLineEnd(settings_.typeAtLineEnd);
    port_.SetLineSettings(settings_.line);
    ApplyReadingOutput();
    const bool timer = settings_.ask == AskScale::Timer;
    const bool onKey = settings_.ask == AskScale::HotKey;
    port_.SetRequest(settings_.ask == AskScale::Off ? std::string() : settings_.RequestBytes(),
                     timer ? static_cast<std::uint32_t>(settings_.askIntervalMs) : 0);
    ApplyAskHotKey(onKey, tellHotKeyFailure);
    // After the request's key, so a key moved from it to zero or tare is free again.
    ApplyCommandHotKeys(tellHotKeyFailure);
}

void SettingsController::ApplyAskHotKey(bool onKey, bool tellHotKeyFailure) {
    tellLateFailure_ = false;
    if (hotKeyHeld_) {
        platform_.UnregisterHotKey();
        hotKeyHeld_ = false;
    }
    if (!onKey) return;
    const HotKeyStatus status = platform_.RegisterHotKey(settings_.askHotKey);
    const bool pending = status == HotKeyStatus::Pending;
    hotKeyHeld_ = status == HotKeyStatus::Registered || pending;
    tellLateFailure_ = pending && tellHotKeyFailure;
    if (tellHotKeyFailure && !hotKeyHeld_) TellHotKeyFailure(status, settings_.askHotKey);
}

void SettingsController::ApplyReadingOutput() {
    OwnFormatError error;
    auto own =
        settings_.ownFormat.empty() ? std::nullopt : OwnFormat::Parse(settings_.ownFormat, error);
    UseOwnFormat(own ? std::make_shared<const OwnFormat>(std::move(*own)) : nullptr);
    ReadingPlatform* readings = platform_.Readings();
    auto output = std::make_shared<ReadingOutput>();
    output->typeWhat = settings_.typeWhat;
    if (auto parsed = ReadingTemplate::Parse(settings_.readingTemplate)) {
        output->readingTemplate = std::move(*parsed);
    }
    output->form = NumberForm::Of(settings_.decimalMark,
                                  readings != nullptr ? readings->DesktopDecimalMark() : ".");
    output->unparsed = settings_.unparsedLines;
    output->linesLeftOutText = platform_.SettingsText(TextId::StableLinesLeftOut);
    output->platform = readings;
    const bool logWanted = readings != nullptr && !settings_.logFolder.empty();
    if (!logWanted) {
        log_.reset();
    } else if (log_ == nullptr || log_->folder() != settings_.logFolder ||
               log_->form().decimalMark() != output->form.decimalMark()) {
        if (logWriter_ == nullptr) logWriter_ = std::make_shared<LogWriter>();
        log_ =
            std::make_shared<ReadingLog>(logWriter_, *readings, settings_.logFolder, output->form,
                                         platform_.SettingsText(TextId::LogProblem));
    }
    output->log = log_;
    owner_.readingOutput.Set(std::move(output));
}

void SettingsController::TellHotKeyFailure(HotKeyStatus status, const HotKey& hotKey) {
    const TextId text =
        status == HotKeyStatus::Taken ? TextId::SettingsHotKeyTaken : TextId::SettingsHotKeyMissing;
    platform_.ShowSettingsMessage(platform_.SettingsText(text) + " (" + hotKey.Name() + ")");
}

void SettingsController::OnCommandHotKey(ScaleCommand command) {
    if (send_) send_(command);
}

void SettingsController::OnCommandHotKeyAnswer(ScaleCommand command, HotKeyStatus status) {
    const bool zero = command == ScaleCommand::Zero;
    bool& tell = zero ? tellLateZeroFailure_ : tellLateTareFailure_;
    const bool told = tell;
    tell = false;
    const std::optional<HotKey>& key = zero ? settings_.zeroHotKey : settings_.tareHotKey;
    if (!(zero ? zeroKeyHeld_ : tareKeyHeld_) || !key) return;
    if (told && status != HotKeyStatus::Registered) TellHotKeyFailure(status, *key);
}

// A pending key is held as the request's is: releasing it withdraws the desktop's question.
void SettingsController::ApplyCommandHotKeys(bool tellHotKeyFailure) {
    struct CommandKey {
        ScaleCommand command;
        const std::optional<HotKey>& key;
        bool& held;
        bool& tellLate;
    };
    for (const CommandKey& k :
         {CommandKey{ScaleCommand::Zero, settings_.zeroHotKey, zeroKeyHeld_, tellLateZeroFailure_},
          CommandKey{ScaleCommand::Tare, settings_.tareHotKey, tareKeyHeld_,
                     tellLateTareFailure_}}) {
        if (k.held) platform_.UnregisterCommandHotKey(k.command);
        k.held = false;
        k.tellLate = false;
        if (!k.key) continue;
        const HotKeyStatus status = platform_.RegisterCommandHotKey(k.command, *k.key);
        const bool pending = status == HotKeyStatus::Pending;
        k.held = status == HotKeyStatus::Registered || pending;
        k.tellLate = pending && tellHotKeyFailure;
        if (tellHotKeyFailure && !k.held) TellHotKeyFailure(status, *k.key);
    }
}

}  // namespace vantrel
