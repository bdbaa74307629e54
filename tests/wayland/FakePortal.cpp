// The stand-in sends each line it prints as a signal too, so a test can wait for one on its own
// event loop.
#include "FakePortal.h"

#include <signal.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>
#include <stdexcept>

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

const QString kObject = "/org/freedesktop/portal/desktop";
const QString kTestInterface = "vantrel.test.FakePortal";

}  // namespace

FakePortal::FakePortal(std::vector<std::string> options) {
    options.insert(options.begin(), FAKE_PORTAL_BINARY);
    process_ = std::make_unique<ChildProcess>(options);
    if (process_->ReadLine(10s) != "ready") {
        throw std::runtime_error("the stand-in portal did not start: " + process_->ErrorOutput());
    }
}

FakePortal::~FakePortal() {
    Stop();
}

void FakePortal::Stop() {
    if (process_ == nullptr) return;
    process_->Signal(SIGTERM);
    process_->Wait(5s);
    // A null process_ means stopped, so the destructor may call Stop again after a test has.
    process_.reset();
}

std::string FakePortal::NextCall() {
    return process_->ReadLine(5s);
}

std::string FakePortal::Call(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop", kObject,
                                                       kTestInterface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    return reply.type() == QDBusMessage::ReplyMessage ? std::string()
                                                      : reply.errorMessage().toStdString();
}

// A line printed before the connection below is made does not count, so the awaited call must
// still be to come.
bool FakePortal::RunUntilCalled(const QString& line) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Only the signal whose first argument is `line` reaches the loop.
    bus.connect(QString(), kObject, kTestInterface, "Called", {line}, QString(), &loop,
                SLOT(quit()));
    limit.start(10s);
    loop.exec();
    bus.disconnect(QString(), kObject, kTestInterface, "Called", {line}, QString(), &loop,
                   SLOT(quit()));
    // A single-shot timer is inactive once it has fired, so an active one means the signal ended
    // the loop.
    return limit.isActive();
}

}  // namespace vantrel::test
