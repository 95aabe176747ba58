// The controls of dialogs and windows: building them from the resource
// table, reporting user actions, and the program's changes (which report
// nothing: every change is made with the widget's signals blocked).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <memory>

#include "qt/client_area.h"
#include "qt/frames.h"
#include "qt/qt_text.h"
#include "qt/qt_toolkit.h"

namespace nevra {
namespace {

// Resource tables count in units of two pixels: a control at x 10 with width 40 starts at pixel 20
// and is 80 pixels wide.
constexpr int kPixelsPerUnit = 2;
constexpr std::size_t kMaxTitleBytes = 79;
// A drop-down list's resource height is that of its open list; closed it
// is one line high.
constexpr int kClosedListHeight = 24;
constexpr int kListLineHeight = 16;

QRect control_rect(const ControlDef& def) {
  return QRect(def.x * kPixelsPerUnit, def.y * kPixelsPerUnit, def.width * kPixelsPerUnit,
               def.height * kPixelsPerUnit);
}

QWidget* create_widget(const ControlDef& def, QWidget* parent) {
  const QString text = to_qstring(def.text);
  QRect rect = control_rect(def);
  QWidget* w = nullptr;
  switch (def.kind) {
    case ControlKind::push_button: {
      auto* button = new QPushButton(text, parent);
      button->setDefault(def.is_default);
      w = button;
      break;
    }
    case ControlKind::static_text: {
      auto* label = new QLabel(text, parent);
      // Without this QLabel guesses the format, and a text that looks like markup would be shown
      // as rich text.
      label->setTextFormat(Qt::PlainText);
      label->setAlignment((def.align == TextAlign::center ? Qt::AlignHCenter : Qt::AlignLeft) |
                          Qt::AlignVCenter);
      w = label;
      break;
    }
    case ControlKind::edit_field:
      w = new QLineEdit(text, parent);
      break;
    case ControlKind::list_button: {
      auto* combo = new QComboBox(parent);
      // The open height, less the closed line, tells how many lines to show: 120 pixels give (120
      // - 24) / 16 = 6. A height too small for even one line still gives 1.
      combo->setMaxVisibleItems(std::max(1, (rect.height() - kClosedListHeight) / kListLineHeight));
      rect.setHeight(std::min(rect.height(), kClosedListHeight));
      w = combo;
      break;
    }
    case ControlKind::list_box: {
      auto* list = new QListWidget(parent);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      w = list;
      break;
    }
    case ControlKind::hscroll: {
      auto* bar = new QScrollBar(Qt::Horizontal, parent);
      // A click on the bar leaves the keyboard focus where it is, so an edit field in use does not
      // report losing it.
      bar->setFocusPolicy(Qt::NoFocus);
      // Some tables give a scroll bar no height: use the style's.
      const int extent = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
      rect.setHeight(std::max(rect.height(), extent));
      w = bar;
      break;
    }
  }
  // Applied after the switch because lists and scroll bars may have changed the height of rect.
  w->setGeometry(rect);
  return w;
}

QString item_text(QListWidgetItem* item) { return item ? item->text() : QString(); }

}  // namespace

// Gives null unless the handle names a control whose widget is a W. The list functions below rely
// on this to tell a drop-down list from a list box, and do nothing for other handles.
template <class W>
W* QtToolkit::control_widget(Window ctl) const {
  const Node* n = node(ctl);
  if (!n || n->kind != NodeKind::control) return nullptr;
  return qobject_cast<W*>(n->widget.data());
}

QWidget* QtToolkit::make_control(Window win, const ResourceDef& res, const ControlDef& def,
                                 QWidget* parent) {
  QWidget* w = create_widget(def, parent);
  w->setObjectName(QStringLiteral("%1:%2").arg(QString::fromLatin1(res.name)).arg(def.id));
  Node n;
  n.kind = NodeKind::control;
  n.widget = w;
  // The node keeps a pointer into the resource table, not a copy, so the table must outlive the
  // control; on_scroll_action reads the id through it.
  n.control = &def;
  n.owner = win;
  const Window ctl = add_node(std::move(n));
  // The owner's list of controls grows in creation order; win must already have a node here.
  node(win)->controls.push_back(ctl);
  connect_control(win, ctl, def, w);
  return w;
}

// The widget is the context object of each connection, so the connections end when it is
// destroyed. Handles and ids are captured by value, and node pointers are looked up again when a
// signal arrives.
void QtToolkit::connect_control(Window win, Window ctl, const ControlDef& def, QWidget* w) {
  const int id = def.id;
  switch (def.kind) {
    case ControlKind::push_button:
      QObject::connect(static_cast<QPushButton*>(w), &QPushButton::clicked, w,
                       [this, win, id] { deliver(win, Event::button(id)); });
      break;
    case ControlKind::static_text:
      break;
    case ControlKind::edit_field:
      // textEdited is emitted for the user's typing only, unlike textChanged, which setText would
      // trigger too.
      QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, w,
                       [this, win, id] { deliver(win, Event::edit_text(id)); });
      new FocusWatcher(w, [this, win, ctl, id](bool gained) {
        if (node(ctl)) deliver(win, Event::edit_focus(id, gained));
      });
      break;
    case ControlKind::list_button:
      // activated is emitted when the user picks a line, even the one already selected, and not
      // when the program changes the index.
      QObject::connect(static_cast<QComboBox*>(w), &QComboBox::activated, w,
                       [this, win, id] { deliver(win, Event::list_select(id)); });
      break;
    case ControlKind::list_box: {
      auto* list = static_cast<QListWidget*>(w);
      // A click reports once, whether or not it changed the selection; a
      // change by the keyboard reports as it happens.
      auto clicking = std::make_shared<bool>(false);
      // The flag is shared by the lambdas that outlive this call. A press sets it, a selection
      // change during the click stays silent, and the release clears it and sends the one report.
      // A change by the arrow keys finds it false and reports here.
      QObject::connect(list, &QListWidget::itemSelectionChanged, w, [this, win, id, clicking] {
        if (!*clicking) deliver(win, Event::list_select(id));
      });
      new ListClickWatcher(
          list->viewport(), [clicking] { *clicking = true; },
          [this, win, ctl, id, clicking] {
            *clicking = false;
            // A handler may have removed the control since the press, for instance by ending the
            // dialog on a double click; the release is then dropped.
            if (node(ctl)) deliver(win, Event::list_select(id));
          });
      QObject::connect(list, &QListWidget::itemDoubleClicked, w, [this, win, id] {
        Event e = Event::list_select(id);
        e.ctl.notify = ControlNotify::list_double;
        deliver(win, e);
      });
      break;
    }
    case ControlKind::hscroll: {
      auto* bar = static_cast<QScrollBar*>(w);
      QObject::connect(bar, &QScrollBar::actionTriggered, w,
                       [this, win, ctl](int action) { on_scroll_action(win, ctl, action); });
      // Starts from the present value, so a thumb pressed and released without moving reports
      // where it already was.
      QObject::connect(bar, &QScrollBar::sliderPressed, w, [this, ctl, bar] {
        if (Node* n = node(ctl)) n->thumb_pos = bar->value();
      });
      // The position comes from thumb_pos, not from the bar: on_scroll_action puts the bar back on
      // every move, so the bar's own value need not be where the user let go.
      QObject::connect(bar, &QScrollBar::sliderReleased, w, [this, win, ctl, id] {
        if (const Node* n = node(ctl))
          deliver(win, Event::scroll(id, ScrollAction::thumb, n->thumb_pos));
      });
      break;
    }
  }
}

// The handler decides where the bar goes: the bar is put back where it
// was, the action is reported, and the handler's set_scroll_pos moves it.
void QtToolkit::on_scroll_action(Window win, Window ctl, int action) {
  auto* bar = control_widget<QScrollBar>(ctl);
  Node* n = node(ctl);
  if (!bar || !n) return;
  // Qt has already moved sliderPosition when it emits actionTriggered, but sets value only
  // afterwards. With the value at 40 and a drag to 55, wanted is 55 and the position goes back to
  // 40, so Qt's later update changes nothing.
  const int wanted = bar->sliderPosition();
  {
    const QSignalBlocker blocker(bar);
    bar->setSliderPosition(bar->value());
  }
  ScrollAction kind = ScrollAction::none;
  // Line and page actions keep position 0; their handler works out the new position itself.
  int pos = 0;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      kind = ScrollAction::line_up;
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      kind = ScrollAction::line_down;
      break;
    case QAbstractSlider::SliderPageStepSub:
      kind = ScrollAction::page_up;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      kind = ScrollAction::page_down;
      break;
    // A jump to either end is reported as a finished thumb move to that limit.
    case QAbstractSlider::SliderToMinimum:
      kind = ScrollAction::thumb;
      pos = bar->minimum();
      break;
    case QAbstractSlider::SliderToMaximum:
      kind = ScrollAction::thumb;
      pos = bar->maximum();
      break;
    case QAbstractSlider::SliderMove:
      // A drag of the thumb, or a wheel turn (which ends where it lands).
      pos = wanted;
      kind = bar->isSliderDown() ? ScrollAction::thumb_track : ScrollAction::thumb;
      // Kept for the sliderReleased report, which ends a drag with the last position seen here.
      n->thumb_pos = wanted;
      break;
    default:
      return;
  }
  // Delivered last: the handler may remove the control, so neither bar nor n is used after it.
  deliver(win, Event::scroll(n->control->id, kind, pos));
}

// ---- Texts ----

std::string QtToolkit::get_title(Window win) {
  const Node* n = node(win);
  if (!n || !n->widget) return {};
  QWidget* w = n->widget;
  QString text;
  if (n->kind != NodeKind::control) {
    text = w->windowTitle();
  } else if (auto* button = qobject_cast<QPushButton*>(w)) {
    text = button->text();
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    text = label->text();
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    text = edit->text();
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    text = combo->currentText();
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    text = selected.isEmpty() ? QString() : item_text(selected.first());
  }
  // The text is converted first, so the limit counts bytes and not characters. A longer text in an
  // edit field comes back shortened.
  return cut_to_bytes(to_bytes(text), kMaxTitleBytes);
}

// Lists and scroll bars have no title to set and are left unchanged.
void QtToolkit::set_title(Window win, std::string_view text) {
  const Node* n = node(win);
  if (!n || !n->widget) return;
  QWidget* w = n->widget;
  const QString q = to_qstring(text);
  const QSignalBlocker blocker(w);
  if (n->kind != NodeKind::control) {
    w->setWindowTitle(q);
  } else if (auto* button = qobject_cast<QPushButton*>(w)) {
    button->setText(q);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(q);
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(q);
    // setText leaves the cursor at the end; moving it to the start shows the beginning of a text
    // wider than the field.
    edit->setCursorPosition(0);
  }
}

void QtToolkit::select_item_text(Window edit) {
  if (auto* line = control_widget<QLineEdit>(edit)) {
    const QSignalBlocker blocker(line);
    line->selectAll();
    line->setFocus(Qt::OtherFocusReason);  // a program's focus change: not reported
  }
}

// ---- Lists ----

void QtToolkit::list_suspend(Window list) {
  if (QWidget* w = widget(list)) w->setUpdatesEnabled(false);
}

void QtToolkit::list_resume(Window list) {
  if (QWidget* w = widget(list)) w->setUpdatesEnabled(true);
}

void QtToolkit::list_clear(Window list) {
  if (auto* combo = control_widget<QComboBox>(list)) {
    const QSignalBlocker blocker(combo);
    combo->clear();
  } else if (auto* box = control_widget<QListWidget>(list)) {
    const QSignalBlocker blocker(box);
    box->clear();
  }
}

void QtToolkit::list_add(Window list, int index, std::string_view text) {
  const QString q = to_qstring(text);
  if (auto* combo = control_widget<QComboBox>(list)) {
    const QSignalBlocker blocker(combo);
    const int selected = combo->currentIndex();
    // An index outside the list appends: with three lines, both -1 and 7 insert at 3.
    const int at = index < 0 || index > combo->count() ? combo->count() : index;
    combo->insertItem(at, q);
    // A combo box selects the first line added to it; a new line selects nothing.
    if (selected < 0) combo->setCurrentIndex(-1);
  } else if (auto* box = control_widget<QListWidget>(list)) {
    // Only the widget's own signals are blocked; its model still tells the view about the new
    // line, so the display follows.
    const QSignalBlocker blocker(box);
    const int at = index < 0 || index > box->count() ? box->count() : index;
    box->insertItem(at, q);
  }
}

void QtToolkit::list_delete(Window list, int index) {
  if (auto* combo = control_widget<QComboBox>(list)) {
    const QSignalBlocker blocker(combo);
    if (index >= 0 && index < combo->count()) combo->removeItem(index);
  } else if (auto* box = control_widget<QListWidget>(list)) {
    const QSignalBlocker blocker(box);
    // takeItem hands the item over to the caller, which must delete it.
    if (index >= 0 && index < box->count()) delete box->takeItem(index);
  }
}

// A negative index stands for the whole list, and an index past the end is ignored.
void QtToolkit::list_set_sel(Window list, int index, bool selected) {
  if (auto* combo = control_widget<QComboBox>(list)) {
    const QSignalBlocker blocker(combo);
    if (index < 0) {
      if (!selected) combo->setCurrentIndex(-1);  // one line at most: "all" selects nothing new
    } else if (index < combo->count()) {
      // Taking the selection off a line that is not the current one leaves the current one
      // selected.
      if (selected)
        combo->setCurrentIndex(index);
      else if (combo->currentIndex() == index)
        combo->setCurrentIndex(-1);
    }
  } else if (auto* box = control_widget<QListWidget>(list)) {
    const QSignalBlocker blocker(box);
    if (index < 0) {
      for (int i = 0; i < box->count(); ++i) box->item(i)->setSelected(selected);
    } else if (index < box->count()) {
      box->item(index)->setSelected(selected);
      if (selected) box->scrollToItem(box->item(index));
    }
  }
}

// Gives -1 when nothing is selected, for both kinds of list, and also for a handle that is no
// list.
int QtToolkit::list_get_sel_index(Window list) {
  if (auto* combo = control_widget<QComboBox>(list)) return combo->currentIndex();
  if (auto* box = control_widget<QListWidget>(list)) {
    for (int i = 0; i < box->count(); ++i)
      if (box->item(i)->isSelected()) return i;
  }
  return -1;
}

int QtToolkit::list_count_all(Window list) {
  if (auto* combo = control_widget<QComboBox>(list)) return combo->count();
  if (auto* box = control_widget<QListWidget>(list)) return box->count();
  return 0;
}

std::vector<std::string> QtToolkit::list_get_sel(Window list) {
  std::vector<std::string> texts;
  if (auto* combo = control_widget<QComboBox>(list)) {
    // Without the test an unselected drop-down list would return one empty text instead of no
    // texts. Unlike get_title, the lines are returned at full length.
    if (combo->currentIndex() >= 0) texts.push_back(to_bytes(combo->currentText()));
  } else if (auto* box = control_widget<QListWidget>(list)) {
    for (int i = 0; i < box->count(); ++i)
      if (box->item(i)->isSelected()) texts.push_back(to_bytes(box->item(i)->text()));
  }
  return texts;
}

// ---- Scroll bars ----

void QtToolkit::set_scroll_range(Window bar, int low, int high) {
  if (auto* scroll = control_widget<QScrollBar>(bar)) {
    const QSignalBlocker blocker(scroll);
    // The limits may come in either order, as QScrollBar needs the lower one first. A range of
    // 0..255 then gives a page step of 25, and 0..5 gives 0, raised to 1.
    scroll->setRange(std::min(low, high), std::max(low, high));
    // The page step only sizes the thumb: the handler decides what a page is.
    scroll->setPageStep(std::max(1, (scroll->maximum() - scroll->minimum()) / 10));
  }
}

// This is how a handler answers a scroll event: on_scroll_action has put the bar back, so it stays
// at its old value unless the handler calls this. Qt limits pos to the bar's range, and the
// blocked signals keep the move from being reported.
void QtToolkit::set_scroll_pos(Window bar, int pos) {
  if (auto* scroll = control_widget<QScrollBar>(bar)) {
    const QSignalBlocker blocker(scroll);
    scroll->setValue(pos);
  }
}

}  // namespace nevra
