// The stand-in's process, and its test methods called over the bus.
#include "FakePortal.h"

#include <signal.h>

#include <QDBusConnection>
#include <QDBusMessage>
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
    process_.reset();
}

std::string FakePortal::NextCall() {
    return process_->ReadLine(5s);
}

std::string FakePortal::Call(const QString& method) {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        "org.freedesktop.portal.Desktop", kObject, kTestInterface, method));
    return reply.type() == QDBusMessage::ReplyMessage ? std::string()
                                                      : reply.errorMessage().toStdString();
}

}  // namespace vantrel::test
