// The network device against a device server in memory: chunks, COM port control, the lost
// connection reported once and resumed, and the receiving port reading through it.
#include <gtest/gtest.h>

#include <thread>

#include "FakeByteStream.h"
#include "FakeSerialDevice.h"
#include "net/ConnectionPlatform.h"
#include "net/NetworkDevice.h"
#include "net/TelnetCodes.h"
#include "serial/CComPort.h"

namespace vantrel {
namespace {

using namespace telnet;
using test::FakeServer;

// Drives a NetworkDevice against FakeServer, a device server in memory that a test scripts: Send
// queues bytes, Drop cuts the connection, and refusals makes the next tries fail. What the device
// sent is read back by connection number with SentOn, and its messages to the user through
// notices. A read that meets a lost connection stays blocked through the tries, so a test that
// must act meanwhile does so from a second thread. The last test puts the same link under a
// CComPort, to check the whole receiving path.
const NetAddress kRaw{NetKind::RawTcp, "10.0.0.5", 4001};
const NetAddress kRfc2217{NetKind::Rfc2217, "10.0.0.5", 2001};

// Takes the bytes as a list because Telnet sequences contain zeros, as in a baud rate's 0, 0,
// 0x09, 0x60. A string built from a plain character pointer would end at the first one.
std::string Str(std::initializer_list<std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class NetworkDeviceTest : public ::testing::Test {
  protected:
    // Not done in a constructor, so that each test picks its address and can queue refusals before
    // the first connection.
    void Make(const NetAddress& address) {
        device = std::make_unique<NetworkDevice>(test::FakeLink(server, address, notices));
    }
    std::string Chunk() {
        std::uint8_t buffer[2048];
        const ReadResult r = device->ReadChunk(buffer, sizeof buffer);
        // A read that was woken or failed gives a text no test expects, so the comparison fails
        // visibly instead of showing unset buffer bytes.
        if (r.kind != ReadResult::Data) return "<not data>";
        return std::string(reinterpret_cast<char*>(buffer), r.count);
    }
    std::vector<std::string> Notices() {
        // The list is shared with the device, which may add to it from another thread. It is
        // copied under the server's mutex, so the caller can compare it after the lock has ended.
        std::lock_guard lock(server->mutex);
        return *notices;
    }

    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
    std::shared_ptr<std::vector<std::string>> notices =
        std::make_shared<std::vector<std::string>>();
    // Declared last and so destroyed first, while the fixture's server and notices still exist.
    std::unique_ptr<NetworkDevice> device;
};

TEST_F(NetworkDeviceTest, AnOpenThatCannotConnectNamesTheAddressAndTheReason) {
    // Queued before Open, so that the very first try meets it.
    server->refusals.push_back("Connection refused");
    Make(kRaw);
    EXPECT_FALSE(device->Open(1));
    EXPECT_FALSE(device->IsOpen());
    EXPECT_EQ(device->OpenFailure(), "Connecting to 10.0.0.5:4001: Connection refused");
    // The name is the address even though the open failed, and the number given to Open does not
    // show in it.
    EXPECT_EQ(device->PortName(), "10.0.0.5:4001");
}

TEST_F(NetworkDeviceTest, ARawConnectionCarriesTheBytesUnchangedAndChunksAtLineEnds) {
    Make(kRaw);
    ASSERT_TRUE(device->Open(1));
    device->Configure(9600, {});
    device->SetChunkAtLineEnd(true);
    // 0xFF would start a command on a Telnet connection; on a raw one it is plain data and must
    // arrive as it is. Both lines come in one Send, so the chunks below are cut by the line-end
    // rule.
    server->Send("ST,GS,+0001.50 kg\r\nST,GS,+0002.00 kg\r\n" + Str({0xFF}) + "W");
    EXPECT_EQ(Chunk(), "ST,GS,+0001.50 kg\r\n");
    EXPECT_EQ(Chunk(), "ST,GS,+0002.00 kg\r\n");
    EXPECT_EQ(Chunk(), Str({0xFF}) + "W");  // the silence after it ends the chunk
    const std::string request = "Q\r\n" + Str({0xFF});
    EXPECT_EQ(device
                  ->Write(reinterpret_cast<const std::uint8_t*>(request.data()),
                          static_cast<std::uint32_t>(request.size()))
                  .kind,
              WriteResult::Written);
    // The request's 0xFF goes out once here. The RFC 2217 test below expects it doubled.
    EXPECT_EQ(server->SentOn(1), request);
}

TEST_F(NetworkDeviceTest, ComPortControlSendsTheLineOnceTheServerAcceptsAndEscapesData) {
    Make(kRfc2217);
    ASSERT_TRUE(device->Open(1));
    LineSettings line;
    ASSERT_TRUE(LineSettings::ParseFraming("7E1", line));
    device->Configure(2400, line);
    // Taken before the server has answered anything: although Configure has run, only the option
    // offers may have been sent. Its length later serves to cut the offers off the front of the
    // log.
    const std::string offer = server->SentOn(1);
    EXPECT_EQ(offer, Str({kIac, kWill, kBinary, kIac, kWill, kSuppressGoAhead, kIac, kWill,
                          kComPortOption, kIac, kDo, kBinary, kIac, kDo, kSuppressGoAhead}));
    // The doubled IAC comes split across two reads; with 7 bits it reads as 0x7F.
    server->Send(Str({kIac, kDo, kComPortOption}) + "+1.5" + Str({kIac}));
    // Completes the pair: the two IACs stand for one 0xFF, and 0xFF with its top bit cleared is
    // 0x7F.
    server->Send(Str({kIac}) + "\r\n");
    // This read must come before the settings are looked at, because it is reading that takes in
    // the server's acceptance and so lets them be sent.
    EXPECT_EQ(Chunk(), "+1.5\x7F\r\n");
    const std::string settings = server->SentOn(1).substr(offer.size());
    // The rate travels as four bytes, high byte first: 0x0960 is 9 * 256 + 96 = 2400. With the
    // four bytes before it and IAC SE after it, the command is ten bytes long.
    EXPECT_EQ(settings.substr(0, 10),
              Str({kIac, kSb, kComPortOption, kSetBaudRate, 0, 0, 0x09, 0x60, kIac, kSe}));
    // Parity 3 is even in RFC 2217, the E of "7E1". It is searched for, so its place among the
    // other settings stays free.
    EXPECT_NE(settings.find(Str({kIac, kSb, kComPortOption, kSetParity, 3, kIac, kSe})),
              std::string::npos);
    const std::string request = Str({'Q', 0xFF, '\r'});
    device->Write(reinterpret_cast<const std::uint8_t*>(request.data()), 3);
    // The three bytes of the request become four, since an 0xFF in the data must be doubled or the
    // server would take it for a command.
    EXPECT_TRUE(server->SentOn(1).ends_with(Str({'Q', 0xFF, 0xFF, '\r'})));
}

TEST_F(NetworkDeviceTest, ALostConnectionIsReportedOnceRetriedAndResumedWithItsSettings) {
    Make(kRfc2217);
    ASSERT_TRUE(device->Open(1));
    device->Configure(4800, {});
    device->SetChunkAtLineEnd(true);
    server->Send(Str({kIac, kDo, kComPortOption}) + "1.00 kg\r\n2.0");
    EXPECT_EQ(Chunk(), "1.00 kg\r\n");
    // The number is the reason for the loss: 104 is reported as "Connection reset by peer", and 0
    // in other tests as "closed by the other side".
    server->Drop(104);
    server->refusals = {"Connection refused", "Connection refused", "Connection refused"};
    // What came before the loss is delivered; the next read waits through the tries.
    EXPECT_EQ(Chunk(), "2.0");
    // The next read blocks this thread until data comes on the new connection, so another thread
    // has to wait for that connection and send.
    std::thread serverSide([&] {
        ASSERT_TRUE(server->WaitFor([](FakeServer& s) { return s.connection == 2; }));
        server->Send(Str({kIac, kDo, kComPortOption}) + "0 kg\r\n3.00 kg\r\n");
    });
    // The "2.0" from before the loss was already delivered as its own chunk and is not joined to
    // what follows.
    EXPECT_EQ(Chunk(), "0 kg\r\n");
    EXPECT_EQ(Chunk(), "3.00 kg\r\n");
    serverSide.join();
    // One try for the first open, three refused and one that succeeds make five. The three
    // failures add no notices of their own.
    EXPECT_EQ(server->attempts, 5);
    EXPECT_EQ(Notices(), (std::vector<std::string>{
                             "Connection to 10.0.0.5:2001 lost: Connection reset by peer; "
                             "connecting again",
                             "Connected again to 10.0.0.5:2001"}));
    // The new connection offers COM port control again and gets the line again.
    const std::string second = server->SentOn(2);
    // The offer and the rate are looked for in the second connection's log alone. 0x12C0 is 18 *
    // 256 + 192 = 4800, the rate configured before the loss.
    EXPECT_NE(second.find(Str({kIac, kWill, kComPortOption})), std::string::npos);
    EXPECT_NE(second.find(Str({kIac, kSb, kComPortOption, kSetBaudRate, 0, 0, 0x12, 0xC0})),
              std::string::npos);
}

TEST_F(NetworkDeviceTest, WritesWhileTheConnectionIsDownAreDroppedNotFailed) {
    Make(kRaw);
    ASSERT_TRUE(device->Open(1));
    server->Drop(0);
    server->refusals = {"Connection refused"};
    // Connecting again happens inside a read, so one has to be under way while this thread writes.
    std::thread reader([&] { EXPECT_EQ(Chunk(), "back\r\n"); });
    // The open was the first try, so a second one shows that the device has noticed the loss and
    // begun to reconnect.
    ASSERT_TRUE(server->WaitFor([](FakeServer& s) { return s.attempts >= 2; }));
    const std::uint8_t request[] = {'Q', '\r', '\n'};
    EXPECT_EQ(device->Write(request, 3).kind, WriteResult::Written);
    ASSERT_TRUE(server->WaitFor([](FakeServer& s) { return s.connection == 2; }));
    server->Send("back\r\n");
    reader.join();
    // Only the first notice is checked; the one about the new connection follows it.
    EXPECT_EQ(Notices().front(),
              "Connection to 10.0.0.5:4001 lost: closed by the other side; connecting again");
}

struct LanguageCase {
    UiLanguage language;
    const char* openFailure;
    const char* lost;
    const char* again;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one the fixture already has.
class NetworkTextsTest : public NetworkDeviceTest,
                         public ::testing::WithParamInterface<LanguageCase> {};

// The OS's text stays as the system gave it, inside the program's own words.
TEST_P(NetworkTextsTest, TheFailureAndTheNoticesSpeakTheUiLanguage) {
    NetworkLink link = test::FakeLink(server, kRaw, notices);
    // The texts belong to the link, so they are set before the device is made from it, which is
    // why Make is not used here.
    link.texts = NetworkTextsIn(GetParam().language);
    device = std::make_unique<NetworkDevice>(link);
    server->refusals = {"Connection refused"};
    EXPECT_FALSE(device->Open(1));
    EXPECT_EQ(device->OpenFailure(), GetParam().openFailure);
    // The single refusal is used up, so the same device opens on its second call.
    ASSERT_TRUE(device->Open(1));
    server->Drop(104);
    std::thread serverSide([&] {
        // Refused tries do not count as connections: the successful open was number 1, and the one
        // after the loss is number 2.
        ASSERT_TRUE(server->WaitFor([](FakeServer& s) { return s.connection == 2; }));
        server->Send("1.00 kg\r\n");
    });
    EXPECT_EQ(Chunk(), "1.00 kg\r\n");
    serverSide.join();
    EXPECT_EQ(Notices(), (std::vector<std::string>{GetParam().lost, GetParam().again}));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, NetworkTextsTest,
    ::testing::Values(
        LanguageCase{UiLanguage::English, "Connecting to 10.0.0.5:4001: Connection refused",
                     "Connection to 10.0.0.5:4001 lost: Connection reset by peer; connecting again",
                     "Connected again to 10.0.0.5:4001"},
        LanguageCase{UiLanguage::Simplified, "连接 10.0.0.5:4001 失败：Connection refused",
                     "与 10.0.0.5:4001 的连接已断开：Connection reset by peer；正在重新连接",
                     "已重新连接到 10.0.0.5:4001"},
        LanguageCase{UiLanguage::Traditional, "連線 10.0.0.5:4001 失敗：Connection refused",
                     "與 10.0.0.5:4001 的連線已中斷：Connection reset by peer；正在重新連線",
                     "已重新連線到 10.0.0.5:4001"}));

// A raw port behind a Telnet address: the user asked for line settings the line will not get.
TEST_F(NetworkDeviceTest, AServerThatDeclinesComPortControlIsToldOnceAcrossReconnections) {
    Make(kRfc2217);
    ASSERT_TRUE(device->Open(1));
    device->Configure(2400, {});
    server->Send(Str({kIac, kDont, kComPortOption}) + "1.00 kg\r\n");
    EXPECT_EQ(Chunk(), "1.00 kg\r\n");
    // No line settings go to a server that declined them.
    EXPECT_EQ(server->SentOn(1).find(Str({kIac, kSb})), std::string::npos);
    server->Drop(0);
    std::thread serverSide([&] {
        ASSERT_TRUE(server->WaitFor([](FakeServer& s) { return s.connection == 2; }));
        // The server declines a second time, yet the list below holds that notice once, ahead of
        // the loss.
        server->Send(Str({kIac, kDont, kComPortOption}) + "2.00 kg\r\n");
    });
    EXPECT_EQ(Chunk(), "2.00 kg\r\n");
    serverSide.join();
    EXPECT_EQ(Notices(),
              (std::vector<std::string>{
                  "The device server at 10.0.0.5:2001 does not take the line settings (it "
                  "declined RFC 2217): the line runs as set on the server.",
                  "Connection to 10.0.0.5:2001 lost: closed by the other side; connecting again",
                  "Connected again to 10.0.0.5:2001"}));
}

TEST_F(NetworkDeviceTest, WakeEndsAReadWaitingOutARetryPause) {
    NetworkLink link = test::FakeLink(server, kRaw, notices);
    // With a minute's pause before the first retry, the read can only end soon if Wake interrupts
    // the pause.
    link.firstRetryMs = 60000;
    device = std::make_unique<NetworkDevice>(link);
    ASSERT_TRUE(device->Open(1));
    server->Drop(104);
    std::thread waker([&] {
        // The notice of the loss shows that the reading thread has met it, so Wake does not come
        // while the connection still looks sound.
        ASSERT_TRUE(server->WaitFor([&](FakeServer&) { return !notices->empty(); }));
        device->Wake();
    });
    std::uint8_t buffer[16];
    EXPECT_EQ(device->ReadChunk(buffer, sizeof buffer).kind, ReadResult::Woken);
    waker.join();
    // The wake stays in force after the read it ended: a later write is turned away too.
    EXPECT_EQ(device->Write(buffer, 1).kind, WriteResult::Woken);
    // Only the open itself was tried; the wake came before any retry.
    EXPECT_EQ(server->attempts, 1);
}

// The receiving port over the network: every line once, in order, across a lost connection,
// and no error for the owner to close the port on.
struct PortRecord {
    // Guards bytes and errors, which the port's callbacks change while the test waits on the
    // condition.
    std::mutex mutex;
    std::condition_variable changed;
    std::string bytes;
    int errors = 0;
};

TEST(NetworkPort, TheReceivingPortReadsEveryLineOnceAcrossALostConnection) {
    auto server = std::make_shared<FakeServer>();
    auto notices = std::make_shared<std::vector<std::string>>();
    auto lines = std::make_shared<test::FakeLines>();
    test::FakeSerialPlatform system(lines);
    ConnectionPlatform platform(system);
    // Set before the port opens, so that Open(1, 9600) goes to the device server and not to a
    // serial device.
    platform.UseNetwork(test::FakeLink(server, kRaw, notices));
    CComPort port(platform);
    PortRecord record;
    port.owner = &record;
    // The callback captures nothing and reaches the record through the owner pointer. The bytes
    // come with a count and no terminator, so the count must be passed on.
    port.onData = [](void* owner, const std::uint8_t* bytes, std::uint32_t count) {
        auto* r = static_cast<PortRecord*>(owner);
        std::lock_guard lock(r->mutex);
        r->bytes.append(reinterpret_cast<const char*>(bytes), count);
        r->changed.notify_all();
    };
    port.onError = [](void* owner, const CSerialException&) {
        auto* r = static_cast<PortRecord*>(owner);
        std::lock_guard lock(r->mutex);
        ++r->errors;
    };
    ASSERT_EQ(port.Open(1, 9600), 1);
    // These lines are sent just before the cut and must still be delivered ahead of the third.
    server->Send("1\r\n2\r\n");
    server->Drop(104);
    server->Send("3\r\n");  // held by the device server while no one is connected
    ASSERT_TRUE(server->WaitFor([](FakeServer& s) { return s.connection == 2; }));
    server->Send("4\r\n");
    const std::string all = "1\r\n2\r\n3\r\n4\r\n";
    {
        std::unique_lock lock(record.mutex);
        // The result is not checked: after a timeout the comparison of the bytes fails and shows
        // what is missing.
        record.changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return record.bytes.size() >= all.size(); });
    }
    // Closing comes before the lock, because both callbacks take the same mutex. A close that
    // waited for a running callback while this thread held it would never end.
    port.Close();
    std::lock_guard lock(record.mutex);
    // Comparing the whole text catches a repeated or misplaced line as well as a lost one.
    EXPECT_EQ(record.bytes, all);
    EXPECT_EQ(record.errors, 0);
}

}  // namespace
}  // namespace vantrel
