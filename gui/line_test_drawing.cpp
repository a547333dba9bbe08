// SPDX-License-Identifier: MIT
#include "gui/line_test_drawing.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

namespace vorpelt::gui {
namespace {

// The drawing is laid out on a fixed canvas and scaled to the widget, so that it keeps
// its proportions on any screen.
constexpr int CANVAS_WIDTH = 1000;
constexpr int CANVAS_HEIGHT = 500;
// The tops divide the canvas into bands: the PC's side from 10, the text box from 180 and the
// connector from 290.
constexpr int PC_TOP = 10;
constexpr int MIDDLE_TOP = 180;
constexpr int CART_TOP = 290;

// Indexed by the bit in ReaderState::control_pins: bit 2 stands for pin 16 of the parallel port.
constexpr int CONTROL_PIN_OF_BIT[4] = {1, 14, 16, 17};
// Indexed by CardState::line_bit; the order must match the names of port L in paint_card().
constexpr const char* LINE_NAME_OF_BIT[4] = {"WR", "RD", "CS", "VIN"};

// Pads to two digits: 5 gives "05" and 255 gives "FF".
QString hex(int value) {
    return QString("%1").arg(value, 2, 16, QChar('0')).toUpper();
}

// The steps' texts are translated under their own context, not under this class.
QString tr_steps(const char* text) {
    return QCoreApplication::translate("LineTestSteps", text);
}

void add_port(QStringList& pins, char port, int value) {
    // A negative value means the step does not write this port. Otherwise all eight bits are lit,
    // zeros included, since a driven low is also something to see; interface_pin_level() tells the
    // two apart.
    if (value < 0) return;
    for (int bit = 0; bit < 8; ++bit)
        pins << QString("%1%2").arg(port).arg(bit);
}

struct Colours {
    QColor text;
    QColor lit;
    QColor lit_text;
    QColor base;
    QColor base_text;
    QColor line;
};

// A pin or port bit: high is filled with the highlight, low is hatched with it, a line
// whose level the drawing does not show (a control line) has a dotted highlighted ring.
void draw_contact(QPainter& p, const Colours& c, const QRectF& r, bool round, bool lit,
                  std::optional<bool> high, const QString& label) {
    // A shape of its own because a low contact is drawn twice, first the ground and then the
    // hatching.
    const auto shape = [&p, &r, round] {
        if (round) {
            p.drawEllipse(r);
        } else {
            p.drawRect(r);
        }
    };
    QPen pen(lit ? c.lit : c.line, lit ? 4 : 1.5);
    if (lit && !high) pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    // Compared with a full optional because a plain test of high would only ask whether a level is
    // known, and a low pin would be filled as well.
    const bool filled = lit && high == std::optional<bool>(true);
    p.setBrush(filled ? c.lit : c.base);
    shape();
    // The gaps of a hatch brush are transparent, so the base fill drawn before shows through and
    // keeps the label readable.
    if (lit && high == std::optional<bool>(false)) {
        p.setBrush(QBrush(c.lit, Qt::BDiagPattern));
        shape();
    }
    p.setPen(filled ? c.lit_text : c.base_text);
    p.drawText(r, Qt::AlignCenter, label);
}

// The values go into Colours by position, so this order must follow the order of its fields.
Colours colours(const QPalette& pal) {
    return {pal.color(QPalette::WindowText),
            pal.color(QPalette::Highlight),
            pal.color(QPalette::HighlightedText),
            pal.color(QPalette::Base),
            pal.color(QPalette::Text),
            pal.color(QPalette::Mid)};
}

void set_font_px(QPainter& p, int pixels, bool bold = false) {
    QFont f = p.font();
    // A pixel size counts in the painter's own units, so the text grows and shrinks with the
    // canvas.
    f.setPixelSize(pixels);
    // Set on every call, so a bold heading does not make the text after it bold.
    f.setBold(bold);
    p.setFont(f);
}

}  // namespace

LineTestDrawing::LineTestDrawing(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void LineTestDrawing::set_wiring(LineTestWiring wiring) {
    wiring_ = wiring;
    update();
}

void LineTestDrawing::set_step(std::optional<LineTestStep> step) {
    step_ = step;
    // The tooltip repeats the text box, whose writing gets small when the widget does.
    setToolTip(caption().join('\n'));
    // update() only queues a repaint, so several changes in a row can be painted once.
    update();
}

QSize LineTestDrawing::sizeHint() const {
    // Three quarters of the canvas, 750 by 375; the minimum below is a third, 333 by 166.
    return {CANVAS_WIDTH * 3 / 4, CANVAS_HEIGHT * 3 / 4};
}

QSize LineTestDrawing::minimumSizeHint() const {
    return {CANVAS_WIDTH / 3, CANVAS_HEIGHT / 3};
}

// The cartridge pins to measure in this step. Both ends of the section count, so a section of one
// pin gives one number; without a step the list is empty.
QList<int> LineTestDrawing::lit_cartridge_pins() const {
    QList<int> pins;
    if (!step_) return pins;
    const LineTestSection& s = line_test_sections().at(static_cast<std::size_t>(step_->section));
    for (int pin = s.first_pin; pin <= s.last_pin; ++pin)
        pins << pin;
    return pins;
}

// Names the contacts the step drives: "A0" to "C7" and "L0" to "L3" for the card, plain pin
// numbers for the reader. paint_card() and paint_reader() build the same names and look them up
// here, so a change must be made in both places.
QStringList LineTestDrawing::lit_interface_pins() const {
    QStringList pins;
    if (!step_) return pins;
    if (wiring_ == LineTestWiring::CARD_8255) {
        const CardState& s = card_state(*step_);
        add_port(pins, 'A', s.port_a);
        add_port(pins, 'B', s.port_b);
        add_port(pins, 'C', s.port_c);
        if (s.line_bit >= 0) pins << QString("L%1").arg(s.line_bit);
        return pins;
    }
    const ReaderState& s = reader_state(wiring_, *step_);
    for (int bit = 0; bit < 4; ++bit) {
        // The shift binds before the &, so each bit is tested in turn: a value of 5 has bits 0 and
        // 2 set and lights pins 1 and 16.
        if ((s.control_pins >> bit & 1U) != 0) pins << QString::number(CONTROL_PIN_OF_BIT[bit]);
    }
    // A negative value means the data register is not written. Otherwise its eight lines, pins 2
    // to 9, are all lit, high or low.
    if (s.data >= 0) {
        for (int pin = 2; pin <= 9; ++pin)
            pins << QString::number(pin);
    }
    return pins;
}

// Gives a level for contacts the step does not drive too, even where the port's value is negative.
// That does no harm because draw_contact() looks at the level only when the contact is lit.
std::optional<bool> LineTestDrawing::interface_pin_level(const QString& pin) const {
    if (!step_) return std::nullopt;
    if (wiring_ == LineTestWiring::CARD_8255) {
        const CardState& s = card_state(*step_);
        // The name is a letter and a bit number, so "B7" gives bit 7.
        const int bit = pin.mid(1).toInt();
        switch (pin.at(0).toLatin1()) {
            case 'A':
                return (s.port_a >> bit & 1) != 0;
            case 'B':
                return (s.port_b >> bit & 1) != 0;
            case 'C':
                return (s.port_c >> bit & 1) != 0;
            default:
                // The step stores one level for its one control line, so the bit number is not
                // needed.
                return s.line_level != 0;
        }
    }
    const int number = pin.toInt();
    if (number < 2 || number > 9) return std::nullopt;  // a control line: its level is inverted
    // Pin 2 carries bit 0, so a data value of 5 makes pins 2 and 4 high.
    return (reader_state(wiring_, *step_).data >> (number - 2) & 1) != 0;
}

// Describes the step in the order it happens: what is written, what the reader does with it, then
// what to measure. The text box and the tooltip both show these lines.
QStringList LineTestDrawing::caption() const {
    if (!step_) {
        return {
            tr("Start the line test: each step lights the pins it drives and the pins "
               "to measure.")};
    }
    const LineTestSection& section =
        line_test_sections().at(static_cast<std::size_t>(step_->section));
    const QString lines_name = QString::fromLatin1(section.lines);
    QString measure;
    // A single pin has its own sentences, so the text never reads "pins 5-5". Whole sentences for
    // high and low let a translation choose its own word order.
    if (section.first_pin == section.last_pin) {
        measure = step_->high ? tr("Measure pin %1 (%2): it should be high.")
                              : tr("Measure pin %1 (%2): it should be low.");
        measure = measure.arg(section.first_pin).arg(lines_name);
    } else {
        measure = step_->high ? tr("Measure pins %1-%2 (%3): they should all be high.")
                              : tr("Measure pins %1-%2 (%3): they should all be low.");
        measure = measure.arg(section.first_pin).arg(section.last_pin).arg(lines_name);
    }
    QStringList lines;
    if (wiring_ == LineTestWiring::CARD_8255) {
        const CardState& s = card_state(*step_);
        // Collects only the writes this step makes; a negative port value or line bit means that
        // one is left alone.
        QStringList writes;
        if (s.all_outputs) writes << tr("mode word 80: ports A, B and C are outputs");
        if (s.port_a >= 0) writes << tr("port A (A0-A7) = %1").arg(hex(s.port_a));
        if (s.port_b >= 0) writes << tr("port B (A8-A15) = %1").arg(hex(s.port_b));
        if (s.port_c >= 0) writes << tr("port C (D0-D7) = %1").arg(hex(s.port_c));
        if (s.line_bit >= 0) {
            // The bit also picks the name from an array of four, so it must lie between 0 and 3.
            writes << tr("control lines' port, bit %1 (%2) = %3")
                          .arg(s.line_bit)
                          .arg(LINE_NAME_OF_BIT[s.line_bit])
                          .arg(s.line_level);
        }
        lines << tr("The card writes %1.").arg(writes.join(", "));
    } else {
        const ReaderState& s = reader_state(wiring_, *step_);
        // Some steps write only the control register; a negative data value selects the shorter
        // sentence.
        lines << (s.data >= 0 ? tr("The PC writes %1 to the data register, then %2 to the "
                                   "control register.")
                                    .arg(hex(s.data), QString::fromLatin1(s.control))
                              : tr("The PC writes %1 to the control register.")
                                    .arg(QString::fromLatin1(s.control)));
        lines << tr("The reader %1.").arg(tr_steps(s.reader_does));
    }
    lines << measure;
    return lines;
}

void LineTestDrawing::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The largest 2:1 area that fits: a widget of 1200 by 500 gets 1000 by 500, moved 100 to the
    // right. Spare height stays at the bottom.
    const QSize fitted = QSize(CANVAS_WIDTH, CANVAS_HEIGHT).scaled(size(), Qt::KeepAspectRatio);
    p.setViewport((width() - fitted.width()) / 2, 0, fitted.width(), fitted.height());
    // From here on the paint methods use canvas units, and the painter maps them to the fitted
    // area.
    p.setWindow(0, 0, CANVAS_WIDTH, CANVAS_HEIGHT);
    if (wiring_ == LineTestWiring::CARD_8255) {
        paint_card(p);
    } else {
        paint_reader(p);
    }
    paint_middle(p);
    paint_legend(p);
    paint_cartridge(p);
}

// The PC's side: the card's ports.
void LineTestDrawing::paint_card(QPainter& p) const {
    // Read from the palette at each paint, so a change of theme shows at the next one.
    const Colours c = colours(palette());
    const QStringList lit = lit_interface_pins();
    set_font_px(p, 17, true);
    p.setPen(c.text);
    p.drawText(QRectF(0, PC_TOP, CANVAS_WIDTH, 24), Qt::AlignHCenter,
               tr("Programming card: the ports of its two 8255 chips"));
    struct Port {
        char id;
        QString title;
        const char* names[8];
    };
    // The ids must be the letters lit_interface_pins() uses. The last port has only four named
    // lines; its other cells are drawn without a name.
    const Port ports[4] = {
        {'A', tr("1st 8255, port A"), {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7"}},
        {'B', tr("1st 8255, port B"), {"A8", "A9", "A10", "A11", "A12", "A13", "A14", "A15"}},
        {'C', tr("1st 8255, port C"), {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"}},
        {'L', tr("2nd 8255, port C"), {"WR", "RD", "CS", "VIN", "", "", "", ""}},
    };
    for (int i = 0; i < 4; ++i) {
        // Four blocks 245 apart, each 225 wide: the last starts at 755 and ends at 980, inside the
        // canvas of 1000.
        const double left = 20 + i * 245.0;
        set_font_px(p, 15, true);
        p.setPen(c.text);
        p.drawText(QRectF(left, PC_TOP + 40, 225, 20), Qt::AlignHCenter, ports[i].title);
        // Bit 7 stands on the left, as a byte is written: bit 7 is at offset 0 and bit 0 at 196.
        for (int bit = 7; bit >= 0; --bit) {
            const QString id = QString("%1%2").arg(ports[i].id).arg(bit);
            const QRectF cell(left + (7 - bit) * 28.0, PC_TOP + 70, 26, 34);
            // Set before draw_contact(), which writes the label in the painter's current font.
            set_font_px(p, 13);
            draw_contact(p, c, cell, false, lit.contains(id), interface_pin_level(id),
                         QString::number(bit));
            // draw_contact() leaves its own pen behind, so the text colour is set again.
            p.setPen(c.text);
            set_font_px(p, 11);
            p.drawText(QRectF(cell.left() - 4, cell.bottom() + 2, cell.width() + 8, 16),
                       Qt::AlignHCenter, QString::fromLatin1(ports[i].names[bit]));
        }
    }
}

// The PC's side: the parallel port's pins.
void LineTestDrawing::paint_reader(QPainter& p) const {
    const Colours c = colours(palette());
    const QStringList lit = lit_interface_pins();
    set_font_px(p, 17, true);
    p.setPen(c.text);
    p.drawText(QRectF(0, PC_TOP, CANVAS_WIDTH, 24), Qt::AlignHCenter,
               wiring_ == LineTestWiring::READER
                   ? tr("PC parallel port (25 pins), reader in the first wiring")
                   : tr("PC parallel port (25 pins), reader in the second wiring"));
    // The port's D shape: 13 pins above, 12 below.
    QPainterPath shell;
    shell.moveTo(90, PC_TOP + 45);
    shell.lineTo(910, PC_TOP + 45);
    shell.lineTo(880, PC_TOP + 150);
    shell.lineTo(120, PC_TOP + 150);
    shell.closeSubpath();
    p.setPen(QPen(c.line, 2));
    // Without this the outline would be filled with whatever brush was set last.
    p.setBrush(Qt::NoBrush);
    p.drawPath(shell);
    for (int pin = 1; pin <= 25; ++pin) {
        const bool top = pin <= 13;
        // The lower row is shifted by half the spacing of 60: pins 1 to 13 run from 140 to 860,
        // pins 14 to 25 from 170 to 830.
        const double x = top ? 140 + (pin - 1) * 60.0 : 170 + (pin - 14) * 60.0;
        const double y = top ? PC_TOP + 75 : PC_TOP + 120;
        const QRectF circle(x - 17, y - 17, 34, 34);
        const QString id = QString::number(pin);
        set_font_px(p, 14, true);
        draw_contact(p, c, circle, true, lit.contains(id), interface_pin_level(id), id);
        p.setPen(c.text);
        set_font_px(p, 11);
        // Names go above the upper row and below the lower one, which keeps them out of the space
        // between the rows.
        const QRectF name = top ? QRectF(x - 30, y - 36, 60, 16) : QRectF(x - 30, y + 20, 60, 16);
        p.drawText(name, Qt::AlignHCenter, QString::fromLatin1(parallel_pin_name(pin)));
    }
}

void LineTestDrawing::paint_middle(QPainter& p) const {
    const Colours c = colours(palette());
    // What the interface does with it.
    const QRectF middle(60, MIDDLE_TOP, CANVAS_WIDTH - 120, CART_TOP - MIDDLE_TOP - 30);
    // The frame is highlighted while a step is set and plain otherwise.
    p.setPen(QPen(step_ ? c.lit : c.line, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(middle, 8, 8);
    p.setPen(c.text);
    set_font_px(p, 15);
    // The caption can be longer than the box is wide, so it wraps within the margins.
    p.drawText(middle.adjusted(12, 6, -12, -6), Qt::AlignCenter | Qt::TextWordWrap,
               caption().join('\n'));
    p.setPen(QPen(c.line, 2));
    // Two short strokes join the box to its neighbours: from 164 to 180 above it and from 260 to
    // 286 below.
    p.drawLine(QPointF(CANVAS_WIDTH / 2.0, MIDDLE_TOP - 16),
               QPointF(CANVAS_WIDTH / 2.0, MIDDLE_TOP));
    p.drawLine(QPointF(CANVAS_WIDTH / 2.0, middle.bottom()),
               QPointF(CANVAS_WIDTH / 2.0, CART_TOP - 4));
}

void LineTestDrawing::paint_legend(QPainter& p) const {
    const Colours c = colours(palette());
    // What the marks mean.
    const double legend_y = CANVAS_HEIGHT - 30;
    // The samples are drawn by draw_contact() like the pins themselves, so a change of its marks
    // shows here too. An empty level stands for the dotted ring.
    const struct {
        std::optional<bool> high;
        QString text;
    } legend[3] = {{true, tr("driven high")},
                   {false, tr("driven low")},
                   {std::nullopt, tr("control line the step switches")}};
    // The three marks start at 200, 420 and 640, each with its text 28 to the right.
    double legend_x = 200;
    for (const auto& mark : legend) {
        set_font_px(p, 13);
        draw_contact(p, c, QRectF(legend_x, legend_y, 20, 20), false, true, mark.high, QString());
        p.setPen(c.text);
        p.drawText(QRectF(legend_x + 28, legend_y, 260, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   mark.text);
        legend_x += 220;
    }
}

void LineTestDrawing::paint_cartridge(QPainter& p) const {
    const Colours c = colours(palette());
    // The cartridge connector, pin 1 on the left.
    set_font_px(p, 17, true);
    p.setPen(c.text);
    p.drawText(QRectF(0, CART_TOP, CANVAS_WIDTH, 24), Qt::AlignHCenter,
               tr("Cartridge connector (32 pins)"));
    const QList<int> measured = lit_cartridge_pins();
    // One level serves all measured pins, since a step expects the same from its whole section.
    const std::optional<bool> level =
        step_ ? std::optional<bool>(step_->high) : std::optional<bool>();
    for (int pin = 1; pin <= 32; ++pin) {
        // With 30.3 between pins, pin 32 starts at 959.3 and ends at 983.3, so the row just fits
        // the canvas.
        const double x = 20 + (pin - 1) * 30.3;
        const QRectF contact(x, CART_TOP + 60, 24, 56);
        set_font_px(p, 11);
        p.setPen(c.text);
        p.drawText(QRectF(x - 6, CART_TOP + 42, 36, 16), Qt::AlignHCenter, QString::number(pin));
        const bool lit_pin = measured.contains(pin);
        set_font_px(p, 13, true);
        // lit_pin is true only when a step is set, because the list of measured pins is empty
        // without one. The label depends on this when it reads step_->high.
        draw_contact(
            p, c, contact, false, lit_pin, level,
            lit_pin ? (step_->high ? QStringLiteral("H") : QStringLiteral("L")) : QString());
        // Saved for each pin; without the restore, the shifts and turns would add up from pin to
        // pin.
        p.save();
        // Moves the origin to the middle of the contact, which is 24 wide, and 8 below its lower
        // edge.
        p.translate(x + 12, CART_TOP + 124);
        // A clockwise quarter turn makes the name run downwards, so long names fit the narrow
        // spacing. They may take 50 units, to 464, and the legend starts at 470.
        p.rotate(90);
        set_font_px(p, 12, lit_pin);
        p.setPen(c.text);
        p.drawText(QRectF(0, -8, 50, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromLatin1(cartridge_pin_name(pin)));
        p.restore();
    }
}

}  // namespace vorpelt::gui
