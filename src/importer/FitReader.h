// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A FIT activity file as runs, read without trusting any length it states: the header's data
// size must fit the file, every definition and data message must fit the data, and the CRCs
// of the header (when set) and of the file must match. Each session message is a run of its
// own (elapsed time, distance, sport); without sessions the sum of the laps; without laps what
// the record messages give (time from the first to the last, their last distance, else the
// geodesic length of their positions). A file may chain several parts, each with its header
// and CRC; a damaged part refuses the whole file, its byte offset named.

#include "importer/Activity.h"

#include <QByteArray>

#include <cstdint>

namespace importer {

// The FIT CRC-16 (polynomial 0x8005, reflected, initial 0) of the bytes, continued from crc.
std::uint16_t FitCrc(const QByteArray& bytes, std::uint16_t crc = 0);

// FIT times count seconds from 1989-12-31 00:00:00 UTC. A value below 0x10000000 is a device's
// own count from when it was switched on, before it knew the time: no date (an invalid time).
QDateTime FitTime(std::uint32_t value);

ReadResult ReadFit(const QByteArray& bytes);

} // namespace importer
