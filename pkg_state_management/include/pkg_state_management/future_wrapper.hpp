#pragma once

#include <functional>

// Queues a callback to run in this thread's next batch of deferred callbacks. All callbacks
// queued before a batch starts run in one microtask, in queue order; one that throws is logged
// at SEVERE on the logger "futureWrapper" and the rest still run. Callbacks queued by a running
// batch run in a later batch.
void futureWrapper(std::function<void()> callback);
