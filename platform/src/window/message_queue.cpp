// The process's message queue: posted messages, the quit message, WM_PAINT and WM_TIMER made
// when they are wanted, and the wait that runs Qt's event processing.
#include "platform/message_queue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>
#include <vector>

#include "platform/input.h"
#include "shell/shell_internal.h"
#include "window/input_internal.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

using Clock = std::chrono::steady_clock;

// Qt's event processing while polling runs at most this often, so that a loop peeking once per
// row of a long operation stays cheap.
constexpr auto kPeekPumpInterval = std::chrono::milliseconds(5);

// A repeating timer, identified by hwnd and id together. It queues nothing when it falls due:
// TakeTimer compares due with the clock when a message is wanted.
struct Timer {
  HWND hwnd = 0;
  UINT id = 0;
  UINT interval = 0;
  TIMERPROC proc = nullptr;
  Clock::time_point due;
};

// Posted messages are stored, whereas quit is a flag and paint and timer messages are derived on
// demand. last holds the most recently removed message, for GetMessageTime and GetMessagePos.
// waiting lists the event loops now blocked in Wait, which can nest when a handler run by Qt asks
// for messages itself.
struct QueueState {
  Clock::time_point start = Clock::now();
  std::deque<MSG> posted;
  bool quitPending = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  UINT nextThreadTimerId = 1;
  MSG last;
  Clock::time_point lastPump;
  std::vector<QEventLoop*> waiting;  // innermost last
};

QueueState& Queue() {
  static QueueState* state = new QueueState();
  return *state;
}

// Milliseconds since the queue was first used. The 32-bit value wraps after about 49.7 days, so
// compare two ticks by unsigned subtraction.
uint32_t TickOf(Clock::time_point t) {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(t - Queue().start).count());
}

struct Filter {
  HWND hwnd;
  UINT min;
  UINT max;
  // A zero hwnd accepts messages for every window and those without one. A min and max of 0 accept
  // all messages; otherwise both ends of the range are included.
  bool Matches(HWND target, UINT message) const {
    if (hwnd != 0 && target != hwnd) return false;
    if (min == 0 && max == 0) return true;
    return message >= min && message <= max;
  }
};

bool TakePosted(const Filter& filter, bool remove, MSG* out) {
  QueueState& queue = Queue();
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!filter.Matches(it->hwnd, it->message)) continue;
    *out = *it;
    if (remove) queue.posted.erase(it);
    return true;
  }
  return false;
}

// A filter for a specific window does not see the quit message. Peeking without removal keeps it
// pending.
bool TakeQuit(const Filter& filter, bool remove, MSG* out) {
  QueueState& queue = Queue();
  if (!queue.quitPending || filter.hwnd != 0 || !filter.Matches(0, WM_QUIT)) return false;
  *out = MSG{};
  out->message = WM_QUIT;
  out->wParam = static_cast<WPARAM>(queue.quitCode);
  out->time = GetTickCount();
  if (remove) queue.quitPending = false;
  return true;
}

// There is no remove flag because taking WM_PAINT does not use it up: the same window is reported
// again until its update region is emptied, for example by ValidateRect. Hidden windows, those
// with redraw off and native widgets are passed over.
bool TakePaint(const Filter& filter, MSG* out) {
  for (HWND hwnd : AllWindows()) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || QtState(record).update.isEmpty() || !record->redraw) continue;
    if (!PaintsThroughMessages(record) || !IsWindowVisible(hwnd)) continue;
    if (!filter.Matches(hwnd, WM_PAINT)) continue;
    *out = MSG{};
    out->hwnd = hwnd;
    out->message = WM_PAINT;
    out->time = GetTickCount();
    return true;
  }
  return false;
}

bool TakeTimer(const Filter& filter, bool remove, MSG* out) {
  QueueState& queue = Queue();
  Clock::time_point now = Clock::now();
  Timer* chosen = nullptr;
  for (Timer& timer : queue.timers) {
    if (timer.due > now || !filter.Matches(timer.hwnd, WM_TIMER)) continue;
    // The longest overdue timer wins; on a tie the one earlier in the list is kept.
    if (!chosen || timer.due < chosen->due) chosen = &timer;
  }
  if (!chosen) return false;
  *out = MSG{};
  out->hwnd = chosen->hwnd;
  out->message = WM_TIMER;
  out->wParam = chosen->id;
  out->lParam = reinterpret_cast<LPARAM>(chosen->proc);
  out->time = TickOf(now);
  // Counts from now, not from the old due time, so missed ticks merge into one. A 100 ms timer
  // taken 250 ms late gives one message and is next due 100 ms after that.
  if (remove) chosen->due = now + std::chrono::milliseconds(chosen->interval);
  return true;
}

// The order sets the priority: posted messages, then quit, then paint, then timers. The || stops
// at the first source that fills out, so a steady flow of posted messages holds back the others.
bool Take(const Filter& filter, bool remove, MSG* out) {
  bool found = TakePosted(filter, remove, out) || TakeQuit(filter, remove, out) ||
               TakePaint(filter, out) || TakeTimer(filter, remove, out);
  if (found && remove) Queue().last = *out;
  return found;
}

// Time until the next timer is due, or -1 when no timer runs.
int MillisecondsToNextTimer(const Filter& filter) {
  QueueState& queue = Queue();
  Clock::time_point now = Clock::now();
  long best = -1;
  for (const Timer& timer : queue.timers) {
    if (!filter.Matches(timer.hwnd, WM_TIMER)) continue;
    // The cast cuts off fractions, so 1 ms is added to avoid waking just before the timer is due:
    // 4.6 ms left gives 5. An overdue timer, say by 3 ms, gives -2 and is raised to 0.
    long ms = std::max<long>(
        0, static_cast<long>(
               std::chrono::duration_cast<std::chrono::milliseconds>(timer.due - now).count()) +
               1);
    if (best < 0 || ms < best) best = ms;
  }
  return static_cast<int>(best);
}

// Sleeps in Qt's event processing (or plainly) until something might have arrived. False when
// nothing can ever arrive: without widgets (no Qt Widgets application) only a timer can bring a
// message, whatever Qt application the layer made for drawing.
bool Wait(const Filter& filter) {
  int timeout = MillisecondsToNextTimer(filter);
  if (!GuiAvailable() && timeout < 0) return false;
  if (!QCoreApplication::instance()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
    return true;
  }
  QEventLoop loop;
  QTimer wake;
  if (timeout >= 0) {
    wake.setSingleShot(true);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    wake.start(timeout);
  }
  QueueState& queue = Queue();
  // Registered before exec so that WakeWaitingLoops can end this wait. It must be removed again
  // before return, because loop lives on this stack frame.
  queue.waiting.push_back(&loop);
  loop.exec();
  queue.waiting.erase(std::find(queue.waiting.begin(), queue.waiting.end(), &loop));
  Queue().lastPump = Clock::now();
  return true;
}

void PumpQt() {
  QueueState& queue = Queue();
  if (!QCoreApplication::instance()) return;
  Clock::time_point now = Clock::now();
  if (now - queue.lastPump < kPeekPumpInterval) return;
  // Set before processEvents, so a handler that peeks for messages soon after does not pump Qt
  // again.
  queue.lastPump = now;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Work done whenever the program asks for messages.
void Housekeeping() {
  // Discarded widgets are kept while a Qt callback is on the stack, since it may belong to one of
  // them.
  if (!InsideQtEntry()) DeleteDiscardedWidgets();
  ReapFinishedPrograms();
}

MSG Stamp(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = GetTickCount();
  GetCursorPos(&msg.pt);
  return msg;
}

}  // namespace

// Quits the nested loops too, not just the innermost, since the new message may suit any of their
// filters. A needless wake is harmless to GetMessage, which tries Take again and goes back to
// waiting.
void WakeWaitingLoops() {
  for (QEventLoop* loop : Queue().waiting) loop->quit();
}

// Drops what is left for a destroyed window; otherwise its timers would go on producing WM_TIMER
// for a handle without a window.
void ForgetWindowInQueue(HWND hwnd) {
  QueueState& queue = Queue();
  std::erase_if(queue.posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
  std::erase_if(queue.timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace detail

// A zero hwnd is accepted and queues a message that belongs to no window. Waking the loops matters
// because a blocked GetMessage looks at the queue only after its Qt loop ends.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd != 0 && !IsWindow(hwnd)) return false;
  detail::Queue().posted.push_back(detail::Stamp(hwnd, msg, wParam, lParam));
  detail::WakeWaitingLoops();
  return true;
}

// Sets a flag instead of queueing, so messages already posted that match the filter are taken
// first. A second call before the quit is taken just replaces the exit code.
void PostQuitMessage(int exitCode) {
  detail::QueueState& queue = detail::Queue();
  queue.quitPending = true;
  queue.quitCode = exitCode;
  detail::WakeWaitingLoops();
}

// Returns 0 for WM_QUIT, 1 for other messages, and -1 for a null msg or when nothing can arrive
// any more. Taking WM_QUIT clears it, so a nested loop must post it again for the outer one, as
// RunQtDialog does.
int GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return -1;
  detail::Filter filter{hwnd, filterMin, filterMax};
  detail::Housekeeping();
  while (!detail::Take(filter, true, msg)) {
    if (!detail::Wait(filter)) return -1;
  }
  return msg->message == WM_QUIT ? 0 : 1;
}

bool PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  detail::Housekeeping();
  detail::PumpQt();
  // A local target lets callers pass a null msg to test for, or remove, a message.
  MSG found;
  if (!detail::Take(detail::Filter{hwnd, filterMin, filterMax}, (removeFlags & PM_REMOVE) != 0,
                    &found)) {
    return false;
  }
  if (msg) *msg = found;
  return true;
}

bool TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return false;
  if (!IsWindow(msg->hwnd)) return false;
  // The character was stored by PostKeyMessage when the key arrived; 0 means the key types
  // nothing, and no message is made.
  char ch = detail::TakeTypedChar(msg->hwnd, static_cast<UINT>(msg->wParam));
  if (ch == 0) return false;
  UINT message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  // Posted messages come before input, as on Windows: the character is next, before the key's
  // WM_KEYUP and any later key or mouse message.
  auto& posted = detail::Queue().posted;
  auto input = std::find_if(posted.begin(), posted.end(), [](const MSG& m) {
    return (m.message >= WM_KEYDOWN && m.message <= WM_SYSCHAR) ||
           (m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONUP);
  });
  // With no input message queued, input is the end and this appends. The unsigned char cast keeps
  // a character such as 0xE9 at 233 where char is signed, instead of extending its sign.
  posted.insert(input, detail::Stamp(msg->hwnd, message, static_cast<unsigned char>(ch),
                                     msg->lParam));
  return true;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // TakeTimer puts the callback in lParam, so a timer with a callback bypasses the window
  // procedure.
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), msg->time);
    return 0;
  }
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Takes nothing out of the queue. It may return after a wake that brought no message, so the
// caller has to look again.
void WaitMessage() {
  detail::Filter any{0, 0, 0};
  MSG msg;
  if (!detail::Take(any, false, &msg)) detail::Wait(any);
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc) {
  if (hwnd != 0 && !IsWindow(hwnd)) return 0;
  detail::QueueState& queue = detail::Queue();
  // Timers without a window ignore the caller's id and get a fresh one, so the returned value is
  // the one to pass to KillTimer.
  if (hwnd == 0) id = queue.nextThreadTimerId++;
  auto due = detail::Clock::now() + std::chrono::milliseconds(elapseMs);
  for (detail::Timer& timer : queue.timers) {
    if (timer.hwnd == hwnd && timer.id == id) {
      timer.interval = elapseMs;
      timer.proc = proc;
      timer.due = due;
      detail::WakeWaitingLoops();
      // Setting an existing timer restarts it in place with the new interval and callback. Since 0
      // means failure, a window timer with id 0 returns 1 but is still stored under 0.
      return id != 0 ? id : 1;
    }
  }
  queue.timers.push_back(detail::Timer{hwnd, id, elapseMs, proc, due});
  detail::WakeWaitingLoops();
  return id != 0 ? id : 1;
}

bool KillTimer(HWND hwnd, UINT id) {
  detail::QueueState& queue = detail::Queue();
  size_t before = queue.timers.size();
  std::erase_if(queue.timers,
                [hwnd, id](const detail::Timer& t) { return t.hwnd == hwnd && t.id == id; });
  // WM_TIMER messages are made when they are taken, so none is left behind.
  return queue.timers.size() != before;
}

uint32_t GetTickCount() { return detail::TickOf(detail::Clock::now()); }

uint32_t GetMessageTime() { return detail::Queue().last.time; }

POINT GetMessagePos() { return detail::Queue().last.pt; }

}  // namespace platform
