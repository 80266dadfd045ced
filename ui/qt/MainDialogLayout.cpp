/*
 * Builds the widgets of the main dialog and arranges them in nested Qt layouts. Builder obtains
 * each control and label from the DialogView, so the view knows them by id, while the group
 * functions decide only where they go. BuildMainDialogLayout stacks the result: the Output and
 * Printer groups beside the Page group, a line, the preview with its texts, and the button row.
 * The layouts and the view's widget tree own everything made here, which is why nothing is
 * deleted.
 */
#include "ui/qt/MainDialogLayout.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "framework/Proof.h"
#include "printers/OptionRows.h"
#include "ui/DialogUnits.h"
#include "ui/PrintOptionsDlg.h"
#include "ui/qt/DialogView.h"
#include "ui/qt/QtText.h"

namespace vantor {
namespace {

using namespace printdlg;

// Both end ids belong to the range, hence the + 1. PrinterGroup uses the same offset for labels
// and combos, so the two id ranges must run in parallel.
constexpr int kRowCount = kLastComboId - kFirstComboId + 1;  // the model's option rows

// Wraps the view for the group functions and adds the sizing from the template. It keeps only a
// reference, so it must not outlive the view.
class Builder {
 public:
  explicit Builder(DialogView& view) : view_(view) {}

  // Control `id`, sized no narrower than its template asks.
  QWidget* Control(int id) {
    QWidget* widget = view_.Create(id);
    const ControlTemplate* t = view_.TemplateOf(id);
    if (widget && t) {
      const ControlKind kind = t->kind;
      // An edit gets a fixed width, eight pixels above the template's, so it does not grow with
      // its column; a combo gets only a minimum and may stretch. Other kinds keep the size Qt
      // gives them.
      if (kind == ControlKind::Edit) widget->setFixedWidth(DialogUnitsToPixelsX(t->width) + 8);
      else if (kind == ControlKind::Combo) widget->setMinimumWidth(DialogUnitsToPixelsX(t->width));
    }
    return widget;
  }
  QWidget* Label(const char* text) { return view_.CreateLabel(text); }

  // A group titled as the template's group of that name.
  QGroupBox* Group(const char* title) {
    auto* group = new QGroupBox(ToQString(title), &view_);
    return group;
  }

  // Widgets side by side in one cell.
  QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, bool stretch = true) {
    // Made without a parent: the layout it is added to takes it over and gives its widgets their
    // parent. Null entries are skipped, and the trailing stretch keeps the widgets together at the
    // left.
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
      if (w) row->addWidget(w);
    if (stretch) row->addStretch();
    return row;
  }

 private:
  DialogView& view_;
};

QGroupBox* OutputGroup(Builder& b) {
  QGroupBox* group = b.Group("Output");
  auto* grid = new QGridLayout(group);
  grid->addWidget(b.Label("Print Using:"), 0, 0);
  grid->addWidget(b.Control(kChannel), 0, 1);
  grid->addWidget(b.Control(kPortLabel), 1, 0);
  grid->addWidget(b.Control(kPort), 1, 1);
  grid->setColumnStretch(1, 1);
  return group;
}

// The model and its option rows; the check rows below them, two a line. Rows the model hides
// take no room.
QGroupBox* PrinterGroup(Builder& b) {
  QGroupBox* group = b.Group("Printer");
  auto* box = new QVBoxLayout(group);
  auto* grid = new QGridLayout;
  grid->addWidget(b.Label("Printer Model:"), 0, 0);
  grid->addWidget(b.Control(kModel), 0, 1);
  // Row 0 holds the model, so option row 0 goes to grid row 1. Every option row is created here
  // whatever the current model, because the dialog may show or hide it later.
  for (int row = 0; row < kRowCount; ++row) {
    grid->addWidget(b.Control(kFirstLabelId + row), row + 1, 0);
    grid->addWidget(b.Control(kFirstComboId + row), row + 1, 1);
  }
  grid->setColumnStretch(1, 1);
  box->addLayout(grid);
  auto* checks = new QGridLayout;
  for (int id = kFirstCheckId; id <= kLastCheckId; ++id) {
    // Fills the grid from left to right: the fourth check has index 3 and lands in row 1, column
    // 1.
    const int index = id - kFirstCheckId;
    checks->addWidget(b.Control(id), index / 2, index % 2);
  }
  box->addLayout(checks);
  return group;
}

QGroupBox* PageGroup(Builder& b) {
  QGroupBox* group = b.Group("Page");
  auto* grid = new QGridLayout(group);
  grid->addWidget(b.Label("Copies:"), 0, 0);
  grid->addLayout(b.Row({b.Control(kCopies)}), 0, 1);
  grid->addWidget(b.Label("Scale:"), 1, 0);
  grid->addLayout(b.Row({b.Control(kScale), b.Label("%")}), 1, 1);
  grid->addWidget(b.Label("Image Separation:"), 2, 0);
  grid->addLayout(b.Row({b.Control(kSeparation), b.Control(kSeparationUnits)}), 2, 1);
  grid->addWidget(b.Control(kLandscape), 3, 0, 1, 2);
  grid->addWidget(b.Control(kScaleToFit), 4, 0);
  grid->addWidget(b.Control(kCenter), 4, 1);
  grid->addWidget(b.Control(kReplicate), 5, 0, 1, 2);
  grid->addWidget(b.Control(kShowPreview), 6, 0, 1, 2);
  // Row 7 is empty and takes the spare height, which keeps rows 0 to 6 packed at the top.
  grid->setRowStretch(7, 1);
  return group;
}

// The texts beside the preview: sizes, layout, the custom size edits and the clipping warning.
QGridLayout* LayoutTexts(Builder& b) {
  auto* grid = new QGridLayout;
  grid->addWidget(b.Label("Image Size:"), 0, 0);
  grid->addWidget(b.Control(kImageSize), 0, 1);
  grid->addWidget(b.Label("Number of Images:"), 1, 0);
  grid->addWidget(b.Control(kNumberOfImages), 1, 1);
  grid->addWidget(b.Label("Image Layout:"), 2, 0);
  grid->addWidget(b.Control(kLayout), 2, 1);
  grid->addWidget(b.Control(1057), 3, 0);  // "Media Size:"
  // The media size text, the two custom size edits, the static between them and the units share
  // one cell. Whichever of them is hidden takes no room, so the others close up.
  grid->addLayout(b.Row({b.Control(kMediaSize), b.Control(kCustomWidth), b.Control(1058), b.Control(kCustomHeight),
                         b.Control(kMediaUnits)}),
                  3, 1);
  grid->addLayout(b.Row({b.Control(kClippingPicture), b.Control(kClippingWarning)}), 4, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(5, 1);
  return grid;
}

// "Proof..." beside Print: the views' own addition (no template control), sending IDPROOF.
QPushButton* ProofButton(DialogView& view) {
  // Connected with the view as context, so the connection ends with the view and the captured
  // reference is not used after it. Command sends the click down the same path as a template
  // button's.
  auto* button = new QPushButton(QObject::tr("Proof..."), &view);
  button->setObjectName("proofButton");
  // Push buttons in a QDialog are auto-default unless told otherwise; without this, focusing the
  // button would make it the one Enter presses.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, &view, [&view] { view.Command(IDPROOF); });
  return button;
}

}  // namespace

void BuildMainDialogLayout(DialogView& view, CPrintOptionsDlg&) {
  Builder b(view);
  auto* top = new QVBoxLayout(&view);

  auto* upper = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(OutputGroup(b));
  left->addWidget(PrinterGroup(b));
  left->addStretch();
  // Both columns have stretch 1, so they share extra width evenly.
  upper->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(PageGroup(b));
  right->addStretch();
  upper->addLayout(right, 1);
  top->addLayout(upper);

  top->addWidget(b.Control(1041));  // the line above the preview

  // The preview area: the dialog places the control inside it to the paper's proportions.
  auto* lower = new QHBoxLayout;
  // The area gets no layout of its own: PreviewWidget::Sync sets the preview's geometry by hand,
  // and a layout would override it.
  auto* area = new QWidget(&view);
  const ControlTemplate* previewTemplate = view.TemplateOf(kPreview);
  if (previewTemplate)
    area->setFixedSize(DialogUnitsToPixelsX(previewTemplate->width), DialogUnitsToPixelsY(previewTemplate->height));
  // The area is handed over before the preview control is created, so the view already has it when
  // Create runs.
  view.SetPreviewArea(area);
  view.Create(kPreview);
  lower->addWidget(area, 0, Qt::AlignTop);
  lower->addWidget(b.Control(1042));  // the line beside the preview
  // Only the texts have a stretch factor, so they take the extra width while the preview keeps its
  // fixed size.
  lower->addLayout(LayoutTexts(b), 1);
  lower->addWidget(b.Control(kStatusPicture), 0, Qt::AlignTop);
  top->addLayout(lower);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(b.Control(kHelp));
  buttons->addWidget(b.Control(IDCANCEL));
  buttons->addWidget(ProofButton(view));
  buttons->addWidget(b.Control(IDOK));
  top->addLayout(buttons);
}

}  // namespace vantor
