// The files the engine writes: each takes its name only when whole.
#pragma once

#include "page_plan.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace report {

// Writes the bytes as the file at `path`, whole or not at all: an older file
// of that name stays as it was when the write fails. Throws runtime::Error
// 20509 "No se pudo escribir el archivo <path>".
void WriteOutputFile(const QString& path, const QByteArray& bytes);
// The same, the contents written by `write` into the file as they come;
// false from it fails the same way.
void WriteOutputFile(const QString& path, const std::function<bool(QIODevice& out)>& write);

// The plan the file outputs share with the PDF: the same resolution, the
// same pages. Throws the layout's errors.
PagePlan FilePlan(const PreparedReport& r);
// The same pages handed to `sink` one at a time, as the PDF gets them
// (LayOutPages): a long report costs about one page. Throws the layout's
// errors, possibly after some pages went out.
void FilePages(const PreparedReport& r, const PageSink& sink);

// The texts and images of one column (or share) of a plan's block.
struct BlockCell {
    QStringList lines;
    QList<const PlacedImage*> images;
    Qt::Alignment align = Qt::AlignLeft;
};
QVector<BlockCell> BlockCells(const PlanBlock& b, int count);
// How many columns or shares a block has.
int BlockWidth(const PlanBlock& b);

}  // namespace report
