// The date picker: a calendar in a small dialog, run through the operator.
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QCalendarWidget;

namespace quortex2 {

class DatePicker : public QDialog {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    // The date shown (and chosen); an invalid date shows today.
    void SetDate(const QDate& date);
    QDate Date() const;
    void Accept() { accept(); }
    void Cancel() { reject(); }

    QCalendarWidget* Calendar() const { return calendar_; }

private:
    QCalendarWidget* calendar_;
};

// Lets the operator choose a date. value comes in and goes out as
// "dd/MM/yyyy" (a text that is not a date starts on today). True when a date
// was chosen; on cancel value is unchanged and the result is false.
bool PickDate(QString& value);

}  // namespace quortex2
