// The receiving port against real pseudo-terminals: chunking, close bounds, unplug, exclusivity.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "LinuxSerialPlatform.h"
#include "PtyPort.h"
#include "RecordingKeys.h"
#include "keys/LineUnderWay.h"
#include "keys/Translator.h"
#include "keys/TypeReceivedData.h"
#include "output/ReadingOutput.h"
#include "serial/CComPort.h"
#include "serial/CSerialException.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The tests write to a pseudo-terminal and watch what a CComPort opened on it hands to its
// callbacks. Receiver gathers chunks and errors under a mutex, because the callbacks run on
// another thread, and its wait methods hold the test until enough has come. A pause after such a
// wait gives a surplus chunk or report time to show itself. The last tests put a blocking key sink
// and the program's typing path in Receiver's place, to see what Close leaves behind.
constexpr int kPort = 7;

// Collects what the port delivers; the port's owner pointer points here.
struct Receiver {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> chunks;
    std::vector<std::string> errors;
    std::thread::id callbackThread;

    static void OnData(void* self, const std::uint8_t* bytes, std::uint32_t count) {
        auto* r = static_cast<Receiver*>(self);
        std::lock_guard lock(r->mutex);
        r->callbackThread = std::this_thread::get_id();
        // Copied with its count, so that chunk borders stay visible and a zero byte does not end
        // the text.
        r->chunks.emplace_back(reinterpret_cast<const char*>(bytes), count);
        r->changed.notify_all();
    }
    static void OnError(void* self, const CSerialException& error) {
        auto* r = static_cast<Receiver*>(self);
        std::lock_guard lock(r->mutex);
        r->errors.emplace_back(error.what());
        r->changed.notify_all();
    }
    // Counts bytes over all chunks, however they were split; Sizes is for judging the split. Bytes
    // that came before the call count too. False when the limit passes first.
    bool WaitForBytes(std::size_t total, std::chrono::milliseconds limit = 3000ms) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] {
            std::size_t n = 0;
            for (const auto& c : chunks) n += c.size();
            return n >= total;
        });
    }
    bool WaitForError(std::chrono::milliseconds limit = 3000ms) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return !errors.empty(); });
    }
    std::vector<std::size_t> Sizes() {
        std::lock_guard lock(mutex);
        std::vector<std::size_t> sizes;
        for (const auto& c : chunks) sizes.push_back(c.size());
        return sizes;
    }
};

class ComPortPtyTest : public ::testing::Test {
  protected:
    // The callbacks are set after Open, so a test should write only once this has returned: a
    // chunk that finds no callback is dropped.
    void OpenPort() {
        ASSERT_EQ(port.Open(kPort, 9600), 1) << port.openFailure;
        port.owner = &receiver;
        port.onData = &Receiver::OnData;
        port.onError = &Receiver::OnError;
    }
    static long ElapsedMs(Clock::time_point start) {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }

    // Members are destroyed in reverse order, so the port goes first, while its platform, receiver
    // and terminal still exist. The terminal also has to be built before any Open, as it sets up
    // the link that the port number leads to.
    PtyPort pty{kPort};
    Receiver receiver;
    LinuxSerialPlatform serial;
    CComPort port{serial};
};

TEST_F(ComPortPtyTest, BurstsBecomeChunksSplitAt2048) {
    OpenPort();
    pty.Write("ST,+00123.45 g\r\n");
    ASSERT_TRUE(receiver.WaitForBytes(16));
    std::this_thread::sleep_for(200ms);
    pty.Write("ST,+00001.00 g\r\n");
    ASSERT_TRUE(receiver.WaitForBytes(32));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(receiver.Sizes(), (std::vector<std::size_t>{16, 16}));
    EXPECT_NE(receiver.callbackThread, std::this_thread::get_id());

    std::string burst(5000, '\0');
    // 2048 modulo 26 is 20, so the second chunk begins with 'u' and not 'a': swapped or repeated
    // chunks would not match the burst.
    for (std::size_t i = 0; i < burst.size(); ++i) burst[i] = static_cast<char>('a' + i % 26);
    pty.Write(burst);
    ASSERT_TRUE(receiver.WaitForBytes(32 + 5000));
    std::this_thread::sleep_for(200ms);
    // 5000 bytes are two full chunks of 2048 and the remaining 904.
    EXPECT_EQ(receiver.Sizes(), (std::vector<std::size_t>{16, 16, 2048, 2048, 904}));
    std::string joined;
    for (std::size_t i = 2; i < receiver.chunks.size(); ++i) joined += receiver.chunks[i];
    EXPECT_EQ(joined, burst);  // in line order, nothing lost or doubled
}

TEST_F(ComPortPtyTest, BytesWithShortGapsArriveAsOneChunk) {
    OpenPort();
    // Eight bytes 30 ms apart take about 240 ms in all. A limit of, say, 100 ms counted from the
    // first byte would split the line; one counted from the latest byte does not.
    for (char c : std::string("12.5kg\r\n")) {
        pty.Write(std::string(1, c));
        std::this_thread::sleep_for(30ms);
    }
    ASSERT_TRUE(receiver.WaitForBytes(8));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(receiver.Sizes(), (std::vector<std::size_t>{8}));
}

TEST_F(ComPortPtyTest, ChunksWithoutCallbackAreDroppedAndReadingGoesOn) {
    ASSERT_EQ(port.Open(kPort, 9600), 1);
    pty.Write("dropped\r\n");
    // Time for the first line to be read and dropped while there is no callback; otherwise it
    // could still arrive together with the second.
    std::this_thread::sleep_for(300ms);
    // The owner is set before the callback, since the port is already reading and hands the owner
    // to onData.
    port.owner = &receiver;
    port.onData = &Receiver::OnData;
    pty.Write("kept\r\n");
    ASSERT_TRUE(receiver.WaitForBytes(6));
    EXPECT_EQ(receiver.chunks, (std::vector<std::string>{"kept\r\n"}));
}

TEST_F(ComPortPtyTest, IdleCloseReturnsAtOnceAndThePortReopens) {
    OpenPort();
    const auto start = Clock::now();
    port.Close();
    EXPECT_LT(ElapsedMs(start), 300);  // woken at once, not after the ten polls
    EXPECT_FALSE(port.IsOpen());
    port.Close();  // closing a closed port does nothing

    // Opened directly and not through OpenPort: the owner and callbacks set earlier must still be
    // in force after Close.
    ASSERT_EQ(port.Open(kPort, 115200), 1) << port.openFailure;
    pty.Write("again\r\n");
    EXPECT_TRUE(receiver.WaitForBytes(7));
}

TEST_F(ComPortPtyTest, UnplugEndsTheReaderWithOneReport) {
    OpenPort();
    pty.Write("ST,+001");
    // The partial line is taken out first, so that only the hang-up is left for the port to
    // report.
    ASSERT_TRUE(receiver.WaitForBytes(7));
    pty.Unplug();
    ASSERT_TRUE(receiver.WaitForError());
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(receiver.errors.size(), 1u);
    EXPECT_NE(receiver.errors[0].find("COM7"), std::string::npos) << receiver.errors[0];
    EXPECT_NE(receiver.errors[0].find("Input/output error"), std::string::npos)
        << receiver.errors[0];
    const auto start = Clock::now();
    port.Close();  // the reader has finished already
    EXPECT_LT(ElapsedMs(start), 300);
}

TEST_F(ComPortPtyTest, PortHeldElsewhereOrMissingDoesNotOpen) {
    OpenPort();
    CComPort second(serial);
    EXPECT_EQ(second.Open(kPort, 9600), 0);
    EXPECT_NE(second.openFailure.find("in use"), std::string::npos) << second.openFailure;

    // Another program's lock counts the same as ours.
    port.Close();
    // A flock belongs to the open file description, not the process, so this separate open
    // conflicts with the port's just as another program's would. Closing it below drops the lock.
    const int other = open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(second.Open(kPort, 9600), 0);
    close(other);
    EXPECT_EQ(second.Open(kPort, 9600), 1) << second.openFailure;
    second.Close();

    EXPECT_EQ(second.Open(kPort + 1, 9600), 0);  // no link, and no such ttyS device here
    EXPECT_EQ(second.Open(0, 9600), 0);
    EXPECT_EQ(second.Open(-1, 9600), 0);
}

// Open fails in two ways: it returns 0 when the device cannot be had, and throws when the device
// was opened but could not be configured. This test covers the second.
TEST_F(ComPortPtyTest, FailedConfigurationRaisesAndReleasesTheDevice) {
    // A regular file opens and locks but is no serial line.
    const std::string file = pty.configHome() + "/not-a-tty";
    close(open(file.c_str(), O_CREAT | O_WRONLY, 0600));
    pty.Relink(file);
    try {
        port.Open(kPort, 9600);
        FAIL() << "no exception";
    } catch (const CSerialException& e) {
        EXPECT_NE(std::string(e.what()).find("Configuring COM7"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Inappropriate ioctl"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(port.IsOpen());
    const int fd = open(file.c_str(), O_RDONLY);
    // This new description gets the lock only if the failed Open has let go of its own.
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "device still held after the failed open";
    close(fd);

    pty.Relink(pty.slavePath());
    EXPECT_THROW(port.Open(kPort, 0), CSerialException);  // a rate of 0 is refused
    // The same port object opens after two exceptions, so neither left it half open or the device
    // locked.
    EXPECT_EQ(port.Open(kPort, 56000), 1) << port.openFailure;
}

// A key platform whose first key event blocks, as a hung input method or X server would.
class StuckKeys : public RecordingKeys {
  public:
    // The sleep comes before the lock and the recording: the test can take the mutex meanwhile,
    // and the stuck event is listed only once it comes free.
    void SendKey(const KeyEvent& e) override {
        if (first_) {
            first_ = false;
            std::this_thread::sleep_for(release_);
        }
        std::lock_guard lock(mutex);
        RecordingKeys::SendKey(e);
    }
    std::chrono::milliseconds release_{3000};
    bool first_ = true;
    std::mutex mutex;
};

// The port passes a single pointer to its callback; deriving from KeystrokeOwner lets that pointer
// carry the typing state and the translator together. The translator must be set before the first
// chunk.
struct StuckOwner : KeystrokeOwner {
    Translator* translator = nullptr;
    static void OnData(void* self, const std::uint8_t* bytes, std::uint32_t count) {
        auto* owner = static_cast<StuckOwner*>(self);
        owner->translator->TypeChunk(*owner, bytes, count);
    }
};

TEST_F(ComPortPtyTest, CloseWithAStuckSinkKeepsItsBoundsAndNothingIsTypedAfter) {
    StuckKeys keys;
    Translator translator(keys);
    StuckOwner owner;
    owner.translator = &translator;
    owner.portOpen = 1;
    ASSERT_EQ(port.Open(kPort, 9600), 1);
    port.owner = &owner;
    port.onData = &StuckOwner::OnData;
    pty.Write("12345\r\n");
    std::this_thread::sleep_for(400ms);  // the chunk is delivered and the sink is stuck

    // The sink is stuck for 3000 ms from the chunk's arrival and only about 400 ms have passed
    // since the write, so at least some 2600 ms remain. A Close that waited for the sink would
    // therefore miss the 2500 ms bound.
    const auto start = Clock::now();
    port.Close();
    const long closeMs = ElapsedMs(start);
    EXPECT_GE(closeMs, 900);   // the ten polls ran
    EXPECT_LT(closeMs, 2500);  // and the close kept its bounds
    // The port is free again at once, although the old reader is still stuck.
    CComPort other(serial);
    EXPECT_EQ(other.Open(kPort, 9600), 1) << other.openFailure;

    // The old reader still uses keys, translator and owner, which are locals here, so the test
    // must not return before it is done with them.
    std::this_thread::sleep_for(3000ms);  // the sink comes back
    // The key that was stuck may still be released, so that nothing stays held down; no
    // further key may be pressed.
    std::lock_guard lock(keys.mutex);
    // Starts at 1 because event 0 is the stuck one, which began before Close.
    for (std::size_t i = 1; i < keys.events.size(); ++i) {
        EXPECT_TRUE(keys.events[i].IsRelease()) << "typed after Close: " << keys.Trace();
    }
}

// The program's own path from the port to the keys, with the stable-readings filter on.
struct TypingSession {
    KeystrokeOwner owner;
    Receiver receiver;  // told after the chunk has been typed
    static void OnData(void* self, const std::uint8_t* bytes, std::uint32_t count) {
        auto* session = static_cast<TypingSession*>(self);
        // Typing comes first, so when WaitForBytes returns, TypeReceivedData has already finished
        // with those bytes.
        TypeReceivedData(&session->owner, bytes, count);
        Receiver::OnData(&session->receiver, bytes, count);
    }
};

TEST_F(ComPortPtyTest, AMovingLineCutByCloseCostsTheNextOpeningNothing) {
    RecordingKeys keys;
    InstallKeySink(keys);
    TypingSession session;
    session.owner.stableOnly = true;
    session.owner.portOpen = 1;
    ConnectPortToTranslator(port, &TypingSession::OnData, &session);
    ASSERT_EQ(port.Open(kPort, 9600), 1) << port.openFailure;
    pty.Write("US,+0012");
    ASSERT_TRUE(session.receiver.WaitForBytes(8));
    port.Close();

    ConnectPortToTranslator(port, &TypingSession::OnData, &session);
    ASSERT_EQ(port.Open(kPort, 9600), 1) << port.openFailure;
    // The scale goes on with the line: its rest is no reading, the next line is typed.
    pty.Write("3.40  g\r\nST,+00012.50  g\r\n");
    ASSERT_TRUE(session.receiver.WaitForBytes(8 + 9 + 17));
    port.Close();
    EXPECT_TRUE(UninstallKeySink(3000ms));
    EXPECT_EQ(keys.Typed(), "ST,+00012.50  g\n");
}

// A port opened while the scale printed "US,+00123.45  g": the rest of that moving line reads as
// a whole reading of its own, and is not typed as one.
struct OpeningCase {
    const char* what;
    const char* readingTemplate;  // null: as the scale sends it, with the stable-readings filter
    const char* typed;
};

void PrintTo(const OpeningCase& c, std::ostream* out) {
    *out << c.what;
}

class OpeningInALineTest : public ComPortPtyTest,
                           public ::testing::WithParamInterface<OpeningCase> {
  protected:
    // Opens the port for a session of the case's way, writes `text` after `silence`, and
    // returns what was typed.
    std::string TypedAfterOpening(std::chrono::milliseconds silence, const std::string& text);
};

std::string OpeningInALineTest::TypedAfterOpening(std::chrono::milliseconds silence,
                                                  const std::string& text) {
    const OpeningCase& c = GetParam();
    RecordingKeys keys;
    InstallKeySink(keys);
    TypingSession session;
    session.owner.portOpen = 1;
    if (c.readingTemplate != nullptr) {
        auto output = std::make_shared<ReadingOutput>();
        output->typeWhat = TypeWhat::Reading;
        output->readingTemplate = *ReadingTemplate::Parse(c.readingTemplate);
        output->form = NumberForm(".");
        session.owner.readingOutput.Set(output);
    } else {
        session.owner.stableOnly = true;
    }
    ConnectPortToTranslator(port, &TypingSession::OnData, &session);
    EXPECT_EQ(port.Open(kPort, 9600), 1) << port.openFailure;
    std::this_thread::sleep_for(silence);
    pty.Write(text);
    EXPECT_TRUE(session.receiver.WaitForBytes(text.size()));
    port.Close();
    EXPECT_TRUE(UninstallKeySink(3000ms));
    return keys.Typed();
}

TEST_P(OpeningInALineTest, TheRestOfTheLineIsNoReading) {
    EXPECT_EQ(TypedAfterOpening(0ms, "23.45  g\r\nST,+00012.50  g\r\n"), GetParam().typed);
}

// A scale that prints when its key is pressed: its first line, after a silence, is whole.
TEST_P(OpeningInALineTest, AWholeLineAfterASilenceIsAReading) {
    const std::string line = "ST,+00012.50  g\r\n";
    const auto silence = kLineUnderWayWindow + line.size() * kSlowestByteTime + 200ms;
    EXPECT_EQ(TypedAfterOpening(silence, line), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(Ways, OpeningInALineTest,
                         ::testing::Values(OpeningCase{"stable only", nullptr, "ST,+00012.50  g\n"},
                                           OpeningCase{"template", "{value}{enter}", "12.50\n"}));

}  // namespace
}  // namespace vantrel::test
