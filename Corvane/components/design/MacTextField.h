#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QFont>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace corvane {

// The text entry of names, typed ranges, amounts and other short values: a rounded field in
// the control text style with the design system's focus ring, and an optional error line
// under it with a matching red ring. The caller owns the text (edited keystroke by keystroke
// through the binding) and decides what is an error; the field adds no submit handling, so
// Return reaches the window's default button. A field that wraps grows downwards with its
// content instead of scrolling sideways.
class MacTextField : public QWidget {
    Q_OBJECT

public:
    enum class Kind : std::uint8_t {
        text,      // control text, leading
        rangeText, // monospaced, leading
        amount,    // control text with fixed-width digits, trailing
    };

    enum class Alignment : std::uint8_t { leading, center, trailing };

    struct Spec {
        QString label; // the accessible name; never drawn
        std::optional<QString> prompt = std::nullopt;
        Kind kind = Kind::text;
        MacControlSize size = MacControlSize::regular;
        std::optional<QString> error = std::nullopt;       // empty counts as none
        std::optional<Alignment> alignment = std::nullopt; // none: the kind's
        bool isEnabled = true;
        std::optional<QString> whyDisabled = std::nullopt;
        std::optional<QString> help = std::nullopt;
        bool wraps = false;
        bool ringsError = false; // an error also rings the field in red
        bool wrapsError = false; // an error wider than the field wraps onto more lines under it

        bool operator==(const Spec&) const = default;
    };

    MacTextField(Binding<QString> text, Spec spec, const Theme& theme, QWidget* parent = nullptr);

    const Spec& spec() const { return mSpec; }
    void setSpec(Spec spec);
    // Shows what the binding holds now, after the caller changed it.
    void refresh();

    // The editor inside: a QLineEdit, or a QPlainTextEdit for a field that wraps. A screen adds
    // its own key handling here.
    QWidget* editor() const;
    bool hasFieldFocus() const;

    // The message a screen shows after refusing a name: "Enter a name." when nothing but
    // white space and line breaks is left of it, else "That name is taken.".
    static QString nameProblem(QStringView name);
    // A number as a field shows it: the 15-digit decimal without grouping, "—" when it has none.
    static QString numberText(double value);

    static bool hasError(const Spec& spec) { return spec.error && !spec.error->isEmpty(); }
    // Room under the field for the error line: (caption line height + 2) × scale with an error.
    static double errorReserve(const Spec& spec, double scale);
    // The ring around the field: red for an error that rings, else the focus ring while the
    // field has focus and is usable, else none.
    static std::optional<FocusRing> ring(const Spec& spec, bool hasFocus, bool enabledHere);
    static const FocusRing& errorRing();
    static QFont font(Kind kind, double ws);
    static Qt::Alignment textAlignment(const Spec& spec);

    double ws() const { return mEnv.ws(); }
    // The rounded field, above the error reserve.
    QRectF boxRect() const;
    // Where the error line is drawn: one line at its own width from the bottom-leading corner.
    std::optional<QRectF> errorRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return mSpec.wraps || mSpec.wrapsError; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeEditor();
    void apply();
    void applyColors();
    void placeEditor();
    void updateRing();
    QString editorText() const;
    void setEditorText(const QString& text);
    double boxHeight(double width) const;
    // The room under the field for its error at a width: errorReserve, and a line more for each
    // line an error that wraps runs onto.
    double errorHeight(double width) const;
    QRectF editorRect(const QRectF& box) const;

    Binding<QString> mText;
    Spec mSpec;
    ControlEnvironment mEnv;
    QLineEdit* mLine = nullptr;
    QPlainTextEdit* mPlain = nullptr;
    bool mSyncing = false;
};

} // namespace corvane
