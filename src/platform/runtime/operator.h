// The operator seam: every message box, input box and modal form goes
// through the installed Operator. The program installs the Qt one
// (QtOperator, in main()); tests install a scripted one. Until one is
// installed, a box is an error that names its text.
#pragma once

#include <QString>
#include <functional>

class QDialog;

namespace runtime {

// Message box styles, combined by addition as the system writes them.
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3,
    vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};

// Answers of a message box.
enum MsgBoxResult : int {
    vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7,
};

class Operator {
public:
    virtual ~Operator() = default;
    // Shows a message box; returns the answer (vbOK ... vbNo).
    virtual int MsgBox(const QString& prompt, int style, const QString& title) = 0;
    // Asks for a text; an empty text when cancelled (*cancelled tells which).
    virtual QString InputBox(const QString& prompt, const QString& title,
                             const QString& defaultText, bool* cancelled) = 0;
    // Runs a form modally; returns its QDialog result.
    virtual int RunModal(QDialog& form) = 0;
    // Shows a form without blocking the other windows and returns when
    // listo() holds. The Qt operator runs one local event loop that the
    // form's salirPedido() signal (when it has one) or its destruction ends;
    // the form's own events run inside the wait.
    virtual void EsperaNoModal(QDialog& form, std::function<bool()> listo) = 0;
    // Ends the program at once with EndStatus(). The Qt operator does not return.
    virtual void End() = 0;
};

// The installed operator; without one, an operator that shows no window:
// a box, an input box or a form throws an Error naming it.
Operator& op();
// Installs an operator; nullptr goes back to the windowless one. Not owned.
void SetOperator(Operator* o);

// Shorthands over op().
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = {});
QString InputBox(const QString& prompt, const QString& title = {},
                 const QString& defaultText = {}, bool* cancelled = nullptr);
int RunModal(QDialog& form);
void EsperaNoModal(QDialog& form, std::function<bool()> listo);
// Ends the program at once with the exit status (0: a normal end, any other:
// the program could not do its work); throws ProgramEnded if the operator returns.
[[noreturn]] void End(int status = 0);
// The status of the last End, the one the operators exit with.
int EndStatus();

// The answer in words, as the error log writes it ("" for OK and unknown answers).
QString AnswerText(int answer);

}  // namespace runtime
