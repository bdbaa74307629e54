// The tests' stand-in desktop portal (vantrel-test-fake-portal) on the test's session bus.
#pragma once

#include <QString>
#include <QVariantList>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace vantrel::test {

class FakePortal {
  public:
    // Starts the stand-in with `options` and waits until it owns the portal's name. Raises
    // std::runtime_error when it does not.
    explicit FakePortal(std::vector<std::string> options);
    ~FakePortal();
    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;

    // Ends it, as a portal that stops or crashes does.
    void Stop();
    // The next line it printed about a call it got; empty when none came within 5 s.
    std::string NextCall();
    // Calls the stand-in's test method `method`; "" when it went through, else the error.
    static std::string Call(const QString& method, const QVariantList& arguments = {});
    // Runs this thread's event loop until the stand-in prints `line`, for calls that code on this
    // thread makes only while the loop runs; false when 10 s passed first.
    static bool RunUntilCalled(const QString& line);

  private:
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace vantrel::test
