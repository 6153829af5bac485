// The help window: the HTML pages of a help file, opened at a keyword's topic.
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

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

std::filesystem::path ProgramDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

// The pages of one help file: its own folder in the help directory, or the directory itself.
std::filesystem::path PagesOf(const std::string& helpFile) {
  std::filesystem::path dir(HelpDirectory());
  std::string base = helpFile;
  std::replace(base.begin(), base.end(), '\\', '/');
  base = LowerCase(std::filesystem::path(base).stem().string());
  std::error_code ec;
  if (!base.empty() && std::filesystem::is_directory(dir / base, ec)) return dir / base;
  return dir;
}

QPointer<QWidget>& HelpWindow() {
  static auto* window = new QPointer<QWidget>();
  return *window;
}

QTextBrowser* ShowHelpWindow() {
  QPointer<QWidget>& window = HelpWindow();
  if (!window) {
    window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(kHelpWindowName);
    window->setWindowTitle(QStringLiteral("Help"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new QTextBrowser(window);
    browser->setOpenLinks(true);
    layout->addWidget(browser);
    window->resize(560, 480);
  }
  window->show();
  RaiseWidget(window);
  return window->findChild<QTextBrowser*>();
}

}  // namespace
}  // namespace detail

std::string HelpKeywordSlug(const std::string& keyword) {
  std::string slug;
  bool gap = false;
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
  if (const char* setting = std::getenv("K8_HELP_DIR"); setting && *setting) return setting;
  std::error_code ec;
  for (std::filesystem::path dir = detail::ProgramDirectory(); !dir.empty();
       dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / "docs" / "help", ec)) {
      return (dir / "docs" / "help").string();
    }
    // An installed program: <prefix>/bin beside <prefix>/share/k8db/help.
    if (std::filesystem::is_directory(dir / "share" / "k8db" / "help", ec)) {
      return (dir / "share" / "k8db" / "help").string();
    }
    if (dir == dir.root_path()) break;
  }
  return (std::filesystem::current_path(ec) / "docs" / "help").string();
}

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

bool WinHelp(HWND, const std::string& helpFile, UINT command, const std::string& keyword) {
  if (command == HELP_QUIT) {
    if (QWidget* window = detail::HelpWindow()) window->hide();
    return true;
  }
  std::string topic = HelpTopicPath(helpFile, command, keyword);
  if (topic.empty() || !detail::GuiAvailable()) return false;
  QTextBrowser* browser = detail::ShowHelpWindow();
  QString path = QString::fromStdString(topic);
  QString fragment;
  if (qsizetype hash = path.indexOf(QLatin1Char('#')); hash >= 0) {
    fragment = path.mid(hash + 1);
    path.truncate(hash);
  }
  QUrl url = QUrl::fromLocalFile(path);
  if (!fragment.isEmpty()) url.setFragment(fragment);
  browser->setSource(url);
  if (!fragment.isEmpty()) browser->scrollToAnchor(fragment);
  browser->window()->setWindowTitle(browser->documentTitle().isEmpty()
                                        ? QStringLiteral("Help")
                                        : browser->documentTitle());
  return true;
}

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
