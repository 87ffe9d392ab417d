// Pins the regional rules for one test and restores es_AR afterwards.
#pragma once

#include "platform/runtime/regional.h"

#include <QLocale>

class ReglasRegionales {
public:
    explicit ReglasRegionales(const QLocale& locale) { runtime::UseRegional(locale); }
    ~ReglasRegionales() { runtime::UseRegional(QLocale(QLocale::Spanish, QLocale::Argentina)); }
    // "." decimal, "," grouping.
    static QLocale ConPunto() { return QLocale(QLocale::Spanish, QLocale::Mexico); }
};
