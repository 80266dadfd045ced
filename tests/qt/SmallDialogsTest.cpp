// The dialogs laid out at their templates' coordinates (about, progress, connect, printer list and
// printer entry), shown offscreen with the texts they carry in use: every text is whole (its
// width fits its box, and the box lies inside the dialog), Tab walks the template's order and
// the first tab stop has the focus. Screenshots go to the build folder's Testing/screenshots/.
#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <filesystem>
#include <functional>
#include <memory>

#include "output/PrinterListDlg.h"
#include "output/PrinterListEntryDlg.h"
#include "output/ProgressDlg.h"
#include "output/SocketConnectDlg.h"
#include "plugin/AboutDlg.h"
#include "tests/qt/QtTestSupport.h"

namespace vantor::test {
namespace {

// The text a widget shows and the width that text takes with what the style draws around it;
// empty when the widget shows no text.
struct ShownText {
  QString text;
  int needed = 0;
};

ShownText TextOf(const QWidget* widget) {
  const QFontMetrics metrics(widget->font());
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->text().isEmpty()) return {};
    return {label->text(), metrics.horizontalAdvance(label->text()) + 2 * label->frameWidth()};
  }
  if (const auto* check = qobject_cast<const QCheckBox*>(widget)) {
    if (check->text().isEmpty()) return {};
    return {check->text(), check->sizeHint().width()};
  }
  if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
    QString shown = button->text();
    shown.remove(QLatin1Char('&'));
    if (shown.isEmpty()) return {};
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return {shown, metrics.horizontalAdvance(shown) + 2 * margin};
  }
  return {};
}

// Every visible text of `view` that its box or the dialog cuts, one line each.
std::string CutTexts(const QWidget& view) {
  std::string cut;
  for (const QWidget* widget : view.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&view)) continue;
    const ShownText shown = TextOf(widget);
    if (shown.text.isEmpty()) continue;
    const QRect box = widget->geometry();
    if (shown.needed > box.width() || !view.rect().contains(box))
      cut += "\"" + shown.text.toStdString() + "\" needs " + std::to_string(shown.needed) + " pixels, has " +
             std::to_string(box.width()) + " at x " + std::to_string(box.x()) + " in a dialog " +
             std::to_string(view.width()) + " wide\n";
  }
  return cut;
}

struct DialogCase {
  const char* name;
  std::function<std::unique_ptr<Dialog>()> make;
  int firstFocus;                // the control the dialog opens with the focus on (0: none)
  std::vector<int> tabOrder;     // controls Tab walks, from the first
};

std::vector<std::string> gNames = {"Office", "Lab printer on the second floor"};
std::vector<std::string> gAddresses = {"127.0.0.1", "printer-lab.example.org"};
std::string gName = "Lab printer on the second floor", gAddress = "printer-lab.example.org";
int gResult = 1;

const DialogCase kCases[] = {
    {"About", [] { return std::make_unique<CAboutDlg>(); }, IDOK, {IDOK}},
    {"Progress",
     [] {
       auto d = std::make_unique<CProgressDlg>();
       d->SetStatusText("Waiting for the printer: it is busy with another job");
       return d;
     },
     0, {}},
    {"Connect",
     [] {
       auto d = std::make_unique<CConnectDlg>("Connecting to Lab printer on the second floor");
       d->SetStatus("The printer is in use; trying again");
       return d;
     },
     0, {}},
    {"PrinterList",
     [] { return std::make_unique<CSocketPrintersDlg>(gNames, gAddresses); },
     CSocketPrintersDlg::kList, {CSocketPrintersDlg::kList, 2300, IDOK}},
    {"PrinterEntry",
     [] { return std::make_unique<CEditSocketPrinterDlg>(gName, gAddress, gResult, &gNames); },
     CEditSocketPrinterDlg::kNameEdit, {CEditSocketPrinterDlg::kNameEdit, 2101, IDOK, IDCANCEL, 9}},
};

class SmallDialogs : public ::testing::TestWithParam<DialogCase> {};

TEST_P(SmallDialogs, EveryTextIsWholeAndFocusFollowsTheTemplate) {
  TestApplication();
  const DialogCase& c = GetParam();
  std::unique_ptr<Dialog> dialog = c.make();
  DialogView view(*dialog);
  view.Open();
  view.show();
  QApplication::processEvents();

  EXPECT_EQ(CutTexts(view), "");
  const std::filesystem::path folder = VANTOR_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(view.grab().save(QString::fromStdString((folder / (std::string(c.name) + ".png")).string()), "PNG"));

  if (c.firstFocus != 0) {
    ASSERT_NE(view.Widget(c.firstFocus), nullptr);
    EXPECT_EQ(view.focusWidget(), view.Widget(c.firstFocus));
  }
  // Tab from each control reaches the next one of the template (disabled ones are skipped).
  for (size_t i = 0; i + 1 < c.tabOrder.size(); ++i) {
    QWidget* from = view.Widget(c.tabOrder[i]);
    ASSERT_NE(from, nullptr);
    QWidget* next = from->nextInFocusChain();
    while (next && next != from && !(next->isEnabled() && (next->focusPolicy() & Qt::TabFocus))) next = next->nextInFocusChain();
    EXPECT_EQ(next, view.Widget(c.tabOrder[i + 1])) << "after control " << c.tabOrder[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Templates, SmallDialogs, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SmallDialogs, ACutTextIsFound) {
  TestApplication();
  QWidget window;
  window.resize(200, 50);
  auto* label = new QLabel("Published by Vantor Imaging for the Vantor printer family.", &window);
  label->setGeometry(10, 10, 60, 20);
  auto* outside = new QPushButton("OK", &window);
  outside->setGeometry(180, 10, 60, 20);
  const std::string cut = CutTexts(window);
  EXPECT_NE(cut.find("\"Published by"), std::string::npos) << cut;
  EXPECT_NE(cut.find("\"OK\""), std::string::npos) << cut;
}

}  // namespace
}  // namespace vantor::test
