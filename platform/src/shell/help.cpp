// The help window: the HTML pages of a help file, opened at a keyword's topic, beside the window
// it helps with and kept above it; Back and Forward, find in page; Escape and Ctrl+W close it.
// F1 in a window that has a help topic opens that topic.
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/shell.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

constexpr const char* kHelpWindowName = "k8HelpWindow";
// The initial size, and also the largest size PlaceBeside gives the window whenever it places it.
constexpr QSize kHelpWindowSize(560, 480);

// The folder of the running executable, from the target of the /proc link. On failure the path is
// empty, which makes HelpDirectory skip its upward search.
std::filesystem::path ProgramDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

// The pages of one help file: its own folder in the help directory, or the directory itself.
std::filesystem::path PagesOf(const std::string& helpFile) {
  std::filesystem::path dir(HelpDirectory());
  std::string base = helpFile;
  // Backslashes are ordinary characters in a host path, so they are turned into slashes before the
  // stem is taken: "C:\DIR\WISP.HLP" becomes "C:/DIR/WISP.HLP", then "WISP", then the folder name
  // "wisp".
  std::replace(base.begin(), base.end(), '\\', '/');
  base = LowerCase(std::filesystem::path(base).stem().string());
  std::error_code ec;
  if (!base.empty() && std::filesystem::is_directory(dir / base, ec)) return dir / base;
  return dir;
}

QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text,
                        const QString& tip) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(tip);
  button->setAutoRaise(true);
  return button;
}

// The widgets are children of the window and go with it. Navigation is left to QTextBrowser's
// history: the buttons and shortcuts drive it, and its signals in turn enable the buttons and
// refresh the title.
class HelpWindow : public QWidget {
 public:
  HelpWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QString::fromLatin1(kHelpWindowName));
    setWindowTitle(QStringLiteral("Help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* bar = new QHBoxLayout();
    back_ = ToolButton(this, "k8HelpBack", QStringLiteral("< Back"), QStringLiteral("Alt+Left"));
    forward_ = ToolButton(this, "k8HelpForward", QStringLiteral("Forward >"),
                          QStringLiteral("Alt+Right"));
    contents_ = ToolButton(this, "k8HelpContents", QStringLiteral("Contents"), QString());
    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("k8HelpFind"));
    find_->setPlaceholderText(QStringLiteral("Find in page (Ctrl+F)"));
    find_->setClearButtonEnabled(true);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("k8HelpFindStatus"));
    for (QWidget* w : {static_cast<QWidget*>(back_), static_cast<QWidget*>(forward_),
                       static_cast<QWidget*>(contents_)}) {
      bar->addWidget(w);
    }
    bar->addStretch(1);
    bar->addWidget(status_);
    bar->addWidget(find_, 1);
    layout->addLayout(bar);
    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(true);
    layout->addWidget(browser_, 1);
    resize(kHelpWindowSize);

    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents_, &QToolButton::clicked, browser_, &QTextBrowser::home);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { TitleFromPage(); });
    // The availability signals come as the history changes, so the buttons need their disabled
    // state set for the empty history at the start.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    // textEdited reports the user's typing and not text set by code. Each keystroke searches again
    // from the start of the current match.
    connect(find_, &QLineEdit::textEdited, this,
            [this] { Find(QTextDocument::FindFlags(), true); });
    connect(find_, &QLineEdit::returnPressed, this, [this] {
      // returnPressed carries no modifiers, so Shift is asked for separately; Shift+Enter searches
      // backward.
      bool backward = QApplication::keyboardModifiers() & Qt::ShiftModifier;
      Find(backward ? QTextDocument::FindBackward : QTextDocument::FindFlags(), false);
    });

    auto shortcut = [this](const QKeySequence& keys, auto action) {
      auto* s = new QShortcut(keys, this);
      // Window context lets the keys work wherever the focus is inside the window, the find field
      // included.
      s->setContext(Qt::WindowShortcut);
      connect(s, &QShortcut::activated, this, action);
    };
    // The class does not set WA_DeleteOnClose, so closing just hides the window; the next request
    // shows the same one with its history.
    shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); });
    shortcut(QKeySequence::Find, [this] {
      find_->setFocus();
      find_->selectAll();
    });
    shortcut(QKeySequence::FindNext, [this] { Find(QTextDocument::FindFlags(), false); });
    shortcut(QKeySequence::FindPrevious, [this] { Find(QTextDocument::FindBackward, false); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { browser_->backward(); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { browser_->forward(); });
  }

  QTextBrowser* browser() const { return browser_; }

  // Opens the page and keeps the window above its owner (when there is one), placed beside it
  // when it appears or changes owner.
  void Open(const QUrl& url, const QString& fragment, QWidget* owner) {
    // Asking again for the page already shown neither reloads it nor adds a history entry. The
    // scroll below still runs, since the reader may have moved away from the topic.
    if (browser_->source() != url) browser_->setSource(url);
    if (!fragment.isEmpty()) browser_->scrollToAnchor(fragment);
    // The window is placed just when it was hidden or the owner changed, so a position the user
    // gave it survives further requests from the same owner.
    if (owner && (owner != owner_ || !isVisible())) {
      owner_ = owner;
      PlaceBeside(owner);
    }
    show();
    if (owner) {
      // Called for its side effect: it makes the native window exist, so that windowHandle() has
      // something to return.
      winId();
      if (windowHandle() && owner->windowHandle()) {
        // A transient parent keeps the window above its owner without making it a child, so
        // destroying the owner does not delete the help window.
        windowHandle()->setTransientParent(owner->windowHandle());
      }
    }
    RaiseWidget(this);
    activateWindow();
    // Needed besides the sourceChanged connection, because no such signal comes when the page was
    // already showing.
    TitleFromPage();
  }

 private:
  void TitleFromPage() {
    QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
  }

  // Right of the owner when it fits on the owner's screen, else left of it, else at the
  // screen's right edge; the top edges level where the screen allows.
  void PlaceBeside(QWidget* owner) {
    QScreen* screen = owner->screen();
    if (!screen) return;
    QRect available = screen->availableGeometry();
    QRect frame = owner->frameGeometry();
    QSize size = kHelpWindowSize.boundedTo(available.size());
    resize(size);
    // The frame size may not yet include the window's borders, so it is taken as at least the size
    // just requested.
    QSize frameSize = frameGeometry().size().expandedTo(size);
    // QRect's right edge is inclusive, hence the ones. On a screen from 0 to 1919 with a frame 560
    // wide, an owner spanning 100 to 899 gives x = 900, ending at 1459. An owner spanning 800 to
    // 1599 would end at 2159, so x becomes 800 - 560 = 240. An owner filling the screen leaves no
    // room on either side, and x becomes 1919 - 560 + 1 = 1360.
    int x = frame.right() + 1;
    if (x + frameSize.width() - 1 > available.right()) {
      x = frame.left() - frameSize.width();
      if (x < available.left()) x = available.right() - frameSize.width() + 1;
    }
    // std::clamp needs its lower bound not above its upper one; the inner max ensures that when
    // the frame is taller than the screen, and the top edge then wins. With a screen from 0 to
    // 1079 and a frame 480 high, an owner at 700 gives y = 600.
    int y = std::clamp(frame.top(), available.top(),
                       std::max(available.top(), available.bottom() - frameSize.height() + 1));
    move(x, y);
  }

  // Searches the page for the find field's text: from the start of the current match while
  // typing, else from the cursor; wraps around once.
  void Find(QTextDocument::FindFlags flags, bool fromMatchStart) {
    QString text = find_->text();
    QTextCursor cursor = browser_->textCursor();
    if (text.isEmpty()) {
      cursor.clearSelection();
      browser_->setTextCursor(cursor);
      status_->clear();
      return;
    }
    if (fromMatchStart) {
      // After a match of "he", typing "l" must test the same place for "hel"; searching from the
      // cursor would start behind the match and skip it.
      cursor.setPosition(cursor.selectionStart());
      browser_->setTextCursor(cursor);
    }
    bool found = browser_->find(text, flags);
    if (!found) {
      // The second search starts from the opposite end of the page, so "Not found" appears only
      // after both attempts fail. The cursor then stays at that end.
      QTextCursor wrap(browser_->document());
      wrap.movePosition((flags & QTextDocument::FindBackward) ? QTextCursor::End
                                                              : QTextCursor::Start);
      browser_->setTextCursor(wrap);
      found = browser_->find(text, flags);
    }
    status_->setText(found ? QString() : QStringLiteral("Not found"));
  }

  QTextBrowser* browser_;
  QToolButton* back_;
  QToolButton* forward_;
  QToolButton* contents_;
  QLineEdit* find_;
  QLabel* status_;
  // Becomes null when the owner is destroyed, so a new widget at the same address is not mistaken
  // for the old owner.
  QPointer<QWidget> owner_;
};

// The single help window, or null before the first request. The QPointer clears itself if the
// window is destroyed, and ShowHelpWindow then makes another.
QPointer<HelpWindow>& TheHelpWindow() {
  static auto* window = new QPointer<HelpWindow>();
  return *window;
}

HelpWindow* ShowHelpWindow() {
  QPointer<HelpWindow>& window = TheHelpWindow();
  if (!window) window = new HelpWindow();
  return window;
}

// The top-level widget help is asked for: the window's own, else that of the window with the
// focus (help asked through the companion library comes without a window).
QWidget* HelpOwner(HWND hwnd) {
  // The help window itself is passed over, so it cannot become its own owner.
  for (HWND candidate : {hwnd, GetFocus()}) {
    WindowRecord* record = FindWindowRecord(candidate);
    if (record && QtState(record).widget && QtState(record).widget->window() != TheHelpWindow().data()) {
      return QtState(record).widget->window();
    }
  }
  QWidget* active = QApplication::activeWindow();
  // Null when help is asked for from the help window or no window is active; Open then keeps the
  // present place and transient parent.
  return active != TheHelpWindow().data() ? active : nullptr;
}

// F1 anywhere in a window opens the help topic of its top-level window, or of the nearest
// owner that has one.
class HelpKeyFilter : public QObject {
 public:
  explicit HelpKeyFilter(QObject* application) : QObject(application) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    // An application-wide filter also sees events sent to objects that are not widgets, such as a
    // QWindow; those pass through untouched.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    QtEntry entry;
    // Climbs from a child to its parent and from a top-level window to its owner. The first window
    // with a topic wins, so a child's own topic comes before that of the window around it.
    for (HWND hwnd = WindowOfWidget(widget); WindowRecord* record = FindWindowRecord(hwnd);) {
      if (record->hasHelpTopic) {
        WinHelp(hwnd, record->helpFile, HELP_KEY, record->helpKeyword);
        // The key is consumed even when WinHelp could not show a page.
        return true;
      }
      hwnd = record->IsChild() ? record->parent : record->owner;
    }
    return false;
  }
};

}  // namespace
}  // namespace detail

// Makes the name used for page files and anchors. A separator is written just before the next
// letter or digit, so runs give one dash and the ends give none: "Print  Setup..." becomes
// "print-setup". A keyword without letters or digits gives an empty slug, which leads to the
// contents page.
std::string HelpKeywordSlug(const std::string& keyword) {
  std::string slug;
  bool gap = false;
  // The type must be unsigned: std::isalnum and std::tolower are undefined for negative values
  // other than EOF.
  for (unsigned char c : keyword) {
    if (std::isalnum(c)) {
      if (gap && !slug.empty()) slug += '-';
      slug += static_cast<char>(std::tolower(c));
      gap = false;
    } else {
      gap = true;
    }
  }
  return slug;
}

std::string HelpDirectory() {
  // A directory set by the environment is returned without checking that it exists.
  if (const char* setting = std::getenv("K8_HELP_DIR"); setting && *setting) return setting;
  std::error_code ec;
  // Each level upward is tried for both layouts before its parent. For a program in /opt/app/bin,
  // /opt/app/bin is tried first, then /opt/app, /opt and /.
  for (std::filesystem::path dir = detail::ProgramDirectory(); !dir.empty();
       dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / "docs" / "help", ec)) {
      return (dir / "docs" / "help").string();
    }
    // An installed program: <prefix>/bin beside <prefix>/share/k8db/help.
    if (std::filesystem::is_directory(dir / "share" / "k8db" / "help", ec)) {
      return (dir / "share" / "k8db" / "help").string();
    }
    // The parent of the root is the root itself, so without this test the loop would not end.
    if (dir == dir.root_path()) break;
  }
  return (std::filesystem::current_path(ec) / "docs" / "help").string();
}

// Returns an empty string when there is no index.html, even if the topic has its own page. With
// the keyword "Print Setup" the result is print-setup.html if that exists, else
// index.html#print-setup. Commands not tested here leave the slug empty and give the contents
// page.
std::string HelpTopicPath(const std::string& helpFile, UINT command, const std::string& keyword) {
  std::filesystem::path pages = detail::PagesOf(helpFile);
  std::error_code ec;
  std::filesystem::path contents = pages / "index.html";
  if (!std::filesystem::exists(contents, ec)) return {};
  std::string slug;
  if (command == HELP_KEY || command == HELP_PARTIALKEY) slug = HelpKeywordSlug(keyword);
  if (command == HELP_CONTEXT) slug = "topic-" + keyword;
  if (command == HELP_HELPONHELP) slug = "help-on-help";
  if (slug.empty()) return contents.string();
  if (std::filesystem::exists(pages / (slug + ".html"), ec)) {
    return (pages / (slug + ".html")).string();
  }
  return contents.string() + "#" + slug;
}

bool WinHelp(HWND hwnd, const std::string& helpFile, UINT command, const std::string& keyword) {
  // Handled before anything is looked up, so quitting succeeds without help files or a GUI and
  // does not create a window merely to hide it.
  if (command == HELP_QUIT) {
    if (QWidget* window = detail::TheHelpWindow()) window->hide();
    return true;
  }
  std::string topic = HelpTopicPath(helpFile, command, keyword);
  if (topic.empty() || !detail::GuiAvailable()) return false;
  QWidget* owner = detail::HelpOwner(hwnd);
  detail::HelpWindow* window = detail::ShowHelpWindow();
  QString path = QString::fromStdString(topic);
  QString fragment;
  // The fragment is split off first because QUrl::fromLocalFile would treat "#" as part of the
  // file name.
  if (qsizetype hash = path.indexOf(QLatin1Char('#')); hash >= 0) {
    fragment = path.mid(hash + 1);
    path.truncate(hash);
  }
  QUrl url = QUrl::fromLocalFile(path);
  if (!fragment.isEmpty()) url.setFragment(fragment);
  window->Open(url, fragment, owner);
  return true;
}

// Stores the topic in the window's record, where HelpKeyFilter finds it on F1; a second call
// replaces the first topic.
void SetHelpTopic(HWND hwnd, const std::string& helpFile, const std::string& keyword) {
  detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
  if (!record) return;
  record->hasHelpTopic = true;
  record->helpFile = helpFile;
  record->helpKeyword = keyword;
  // One filter per application, which owns it.
  static QPointer<QObject> filter;
  QCoreApplication* application = QCoreApplication::instance();
  // The pointer clears when the application deletes the filter, so a later application gets its
  // own. With no application yet, the topic is still recorded and the filter waits for a later
  // call.
  if (!filter && application) {
    filter = new detail::HelpKeyFilter(application);
    application->installEventFilter(filter);
  }
}

// The meaning of data depends on the command: a pointer to a null-terminated keyword for the key
// commands, a number for HELP_CONTEXT. There 42 becomes "42", which HelpTopicPath turns into
// "topic-42". A zero pointer leaves the keyword empty and opens the contents page.
bool WinHelp(HWND hwnd, const std::string& helpFile, UINT command, uintptr_t data) {
  std::string keyword;
  if ((command == HELP_KEY || command == HELP_PARTIALKEY) && data) {
    keyword = reinterpret_cast<const char*>(data);
  } else if (command == HELP_CONTEXT) {
    keyword = std::to_string(data);
  }
  return WinHelp(hwnd, helpFile, command, keyword);
}

}  // namespace platform
