// The bindings tests run on real widgets: a Qt application exists before the first test.
#pragma once

namespace k8test {

// Dispatches what the message queue holds; answers how many messages were dispatched.
int PumpMessages();

}  // namespace k8test
