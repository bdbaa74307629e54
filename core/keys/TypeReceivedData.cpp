// The door to the way of a reading: one ReadingTyper, and so one translator and one
// escape-command state, for the whole process, reached by both entries (chunks and whole
// readings).
//
// A reader left running after its port closed may still be inside the translator when the port
// opens again; the translator's pending keys and escape state belong to one reader at a time, so
// the next one waits at the door until the first has left.
#include "TypeReceivedData.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include "KeyGate.h"
#include "KeystrokeOwner.h"
#include "LineUnderWay.h"
#include "ReadingTyper.h"
#include "readings/RecentLines.h"

namespace vantrel {
namespace {

struct Door {
    std::mutex mutex;
    std::condition_variable left;
    bool inside = false;                                // a reader is translating
    bool portOpening = false;                           // the next chunk is the new port's first
    std::chrono::steady_clock::time_point connectedAt;  // of the new port
    std::unique_ptr<ReadingTyper> typer;
};

// Never destroyed: a reader left behind may still reach the door while the process ends.
Door& TheDoor() {
    static Door* const door = new Door;
    return *door;
}

// Waits for the translator to be free and takes it; null when this chunk must be dropped. A
// whole reading never begins in a line under way.
ReadingTyper* Enter(std::uint32_t count, bool wholeReading = false) {
    Door& door = TheDoor();
    std::unique_lock lock(door.mutex);
    door.left.wait(lock, [&] { return !door.inside; });
    if (door.typer == nullptr || KeysRevokedOnThisThread()) return nullptr;
    door.inside = true;
    if (door.portOpening) {
        // What the last port left half-way is forgotten before the new port's first chunk,
        // which may be the end of a line the scale had begun.
        if (!wholeReading &&
            MayBeginInALineUnderWay(std::chrono::steady_clock::now() - door.connectedAt, count)) {
            door.typer->StartAtPortOpen();
        } else {
            door.typer->StartAtLineStart();
        }
        door.portOpening = false;
    }
    return door.typer.get();
}

// Frees the translator however the chunk ends.
struct LeaveOnReturn {
    ~LeaveOnReturn() {
        Door& door = TheDoor();
        std::lock_guard lock(door.mutex);
        door.inside = false;
        door.left.notify_all();
    }
};

}  // namespace

void InstallKeySink(KeySink& keys) {
    Door& door = TheDoor();
    std::unique_lock lock(door.mutex);
    door.left.wait(lock, [&] { return !door.inside; });
    door.typer = std::make_unique<ReadingTyper>(keys);
}

bool UninstallKeySink(std::chrono::milliseconds bound) {
    Door& door = TheDoor();
    std::unique_lock lock(door.mutex);
    if (!door.left.wait_for(lock, bound, [&] { return !door.inside; })) return false;
    door.typer.reset();
    return true;
}

void TypeReceivedData(void* owner, const std::uint8_t* bytes, std::uint32_t count) {
    if (owner == nullptr) return;
    ReadingTyper* typer = Enter(count);
    if (typer == nullptr) return;
    const LeaveOnReturn leave;
    // Inside the door: the ring has one feeder, even while a reader hands over to the next.
    ReceivedLines().Feed(bytes, count);
    typer->TypeChunk(*static_cast<const KeystrokeOwner*>(owner), bytes, count);
}

void TypeReceivedReading(void* owner, const ScaleReading& reading) {
    if (owner == nullptr) return;
    ReadingTyper* typer = Enter(0, true);
    if (typer == nullptr) return;
    const LeaveOnReturn leave;
    typer->TypeReading(*static_cast<const KeystrokeOwner*>(owner), reading);
}

void ConnectPortToTranslator(CComPort& port, KeystrokeOwner& owner) {
    ConnectPortToTranslator(port, TypeReceivedData, &owner);
}

void ConnectPortToTranslator(CComPort& port, DataReceivedCallback onData, void* callbackOwner) {
    {
        // A reader of the last port may still be inside: the reset waits for the next reader.
        Door& door = TheDoor();
        std::lock_guard lock(door.mutex);
        door.portOpening = true;
        door.connectedAt = std::chrono::steady_clock::now();
    }
    port.owner = callbackOwner;
    port.onData = onData;
}

}  // namespace vantrel
