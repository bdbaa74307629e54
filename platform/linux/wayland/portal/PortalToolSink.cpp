// A tool's portal session lives as long as the process; so does the application object.
#include "PortalToolSink.h"

#include <QCoreApplication>

#include "PortalKeySink.h"

namespace vantrel {

ChosenKeySink StartPortalToolSink() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "vantrel";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);  // kept to the end of the process
    }
    auto sink = std::make_unique<PortalKeySink>(std::string(), nullptr);
    sink->StartSession();
    std::string description = sink->Description();
    return {std::move(sink), std::move(description)};
}

}  // namespace vantrel
