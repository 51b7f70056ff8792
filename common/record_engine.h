// The transfer loop shared by the files and the pure conversions: walks a
// parsed layout, matching its data items with the items of one statement.
#pragma once

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "common/record_file.h"
#include "common/record_format.h"
#include "common/record_items.h"

namespace common::detail {

inline bool IsRealItem(EditItem::Kind kind) {
  return kind == EditItem::Kind::kExponent || kind == EditItem::Kind::kFixed || kind == EditItem::Kind::kGeneral;
}

/// A real through an F, E or G item.
inline void WriteReal(std::string& out, const Op& op, float real) {
  switch (op.kind) {
    case EditItem::Kind::kFixed: return WriteFixed(out, real, op.width, op.decimals);
    case EditItem::Kind::kExponent:
      if (op.decimals < 1) throw std::invalid_argument("record format: Ew.0 has no digits to write");
      return WriteExponent(out, real, op.width, op.decimals);
    default: return WriteGeneral(out, real, op.width, op.decimals);
  }
}

inline void WriteValue(std::string& out, const Op& op, const OutList::Value& value) {
  using Kind = EditItem::Kind;
  if (op.kind == Kind::kText) {
    if (const auto* text = std::get_if<std::string_view>(&value)) return WriteText(out, *text, op.width);
    throw std::invalid_argument("record format: a number given for an A item");
  }
  float real = 0.0f;
  if (const auto* i = std::get_if<int32_t>(&value)) {
    if (op.kind == Kind::kInteger) return WriteInteger(out, *i, op.width, op.min_digits);
    real = static_cast<float>(*i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    real = *f;
    if (op.kind == Kind::kInteger) {
      // A real through an I item is written as its integer part.
      if (std::isfinite(real) && std::fabs(real) < 2147483648.0f)
        return WriteInteger(out, static_cast<int32_t>(real), op.width, op.min_digits);
      out.append(static_cast<size_t>(op.width), '*');
      return;
    }
  } else {
    throw std::invalid_argument("record format: a text given for a numeric item");
  }
  WriteReal(out, op, real);
}

/// Writes the items through the format. Sink: std::string& Record() gives the
/// buffer the current record is appended to; void EndRecord() ends it.
template <class Sink>
void EmitRecords(const RecordFormat& format, const OutList& list, Sink& sink) {
  using Kind = EditItem::Kind;
  const auto& ops = format.ops();
  const auto& values = list.values();
  const size_t nv = values.size();
  size_t vi = 0;
  size_t pending = 0;  // columns skipped by X and not yet filled
  std::string* out = &sink.Record();
  size_t i = 0;
  for (;;) {
    if (i == ops.size()) {
      sink.EndRecord();
      if (vi >= nv || !format.reversion_has_data()) return;
      out = &sink.Record();
      pending = 0;
      i = format.reversion();
      continue;
    }
    const Op& op = ops[i++];
    switch (op.kind) {
      case Kind::kSkip:
        pending += static_cast<size_t>(op.width);
        break;
      case Kind::kSlash:
        for (int r = 0; r < op.repeat; ++r) {
          sink.EndRecord();
          out = &sink.Record();
        }
        pending = 0;
        break;
      case Kind::kLiteral:
        if (pending) out->append(pending, ' '), pending = 0;
        out->append(format.literal(op));
        break;
      default: {
        int r = 0;
        if (IsRealItem(op.kind)) {
          // A run of reals, the usual record of a result file, written
          // without the dispatch on each value's type.
          for (; r < op.repeat && vi < nv; ++r, ++vi) {
            const float* f = std::get_if<float>(&values[vi]);
            if (!f) break;
            if (pending) out->append(pending, ' '), pending = 0;
            WriteReal(*out, op, *f);
          }
        }
        for (; r < op.repeat; ++r) {
          if (vi >= nv) {
            sink.EndRecord();
            return;
          }
          if (pending) out->append(pending, ' '), pending = 0;
          WriteValue(*out, op, values[vi++]);
        }
        break;
      }
    }
  }
}

inline std::string_view FieldAt(std::string_view record, size_t pos, int w) {
  if (pos >= record.size()) return {};
  return record.substr(pos, static_cast<size_t>(w));
}

// Reads one value; false on an invalid field.
inline bool ReadValue(std::string_view record, size_t& pos, const Op& op, const InList::Target& target) {
  using Kind = EditItem::Kind;
  if (op.kind == Kind::kText) {
    auto* const* text = std::get_if<std::string*>(&target);
    if (!text) throw std::invalid_argument("record format: a numeric variable read with an A item");
    const int w = op.width < 0 ? static_cast<int>((*text)->size()) : op.width;
    ReadText(FieldAt(record, pos, w), w, **text);
    pos += static_cast<size_t>(w);
    return true;
  }
  if (std::holds_alternative<std::string*>(target))
    throw std::invalid_argument("record format: a text variable read with a numeric item");
  const std::string_view field = FieldAt(record, pos, op.width);
  pos += static_cast<size_t>(op.width);
  if (op.kind == Kind::kInteger) {
    int32_t v = 0;
    if (!ReadInteger(field, v)) return false;
    if (auto* const* ip = std::get_if<int32_t*>(&target)) **ip = v;
    else **std::get_if<float*>(&target) = static_cast<float>(v);
    return true;
  }
  float v = 0.0f;
  if (!ReadReal(field, op.decimals, v)) return false;
  if (auto* const* fp = std::get_if<float*>(&target)) {
    **fp = v;
  } else {
    // A real field into an integer variable keeps its integer part.
    **std::get_if<int32_t*>(&target) =
        std::isfinite(v) && std::fabs(v) < 2147483520.0f ? static_cast<int32_t>(v) : 0;
  }
  return true;
}

/// Reads the items through the format. Source: IoStatus Next(std::string_view&)
/// gives the next record (kEndOfFile or kError when there is none); the view
/// stays valid until the next call.
template <class Source>
IoStatus ParseWith(const RecordFormat& format, const InList& list, Source& source) {
  using Kind = EditItem::Kind;
  const auto& ops = format.ops();
  const auto& targets = list.targets();
  const size_t nt = targets.size();
  size_t ti = 0;
  std::string_view record;
  IoStatus st = source.Next(record);
  if (st != IoStatus::kOk) return st;
  size_t pos = 0;
  size_t i = 0;
  for (;;) {
    if (i == ops.size()) {
      if (ti >= nt || !format.reversion_has_data()) return IoStatus::kOk;
      st = source.Next(record);
      if (st != IoStatus::kOk) return st;
      pos = 0;
      i = format.reversion();
      continue;
    }
    const Op& op = ops[i++];
    switch (op.kind) {
      case Kind::kSkip:
        pos += static_cast<size_t>(op.width);
        break;
      case Kind::kSlash:
        for (int r = 0; r < op.repeat; ++r) {
          st = source.Next(record);
          if (st != IoStatus::kOk) return st;
        }
        pos = 0;
        break;
      case Kind::kLiteral:
        pos += format.literal(op).size();  // a literal read passes over its columns
        break;
      default: {
        int r = 0;
        if (IsRealItem(op.kind)) {
          // A run of reals into real variables, the usual record of a result
          // file, converted without the dispatch on each target's type.
          const size_t w = static_cast<size_t>(op.width);
          for (; r < op.repeat && ti < nt; ++r, ++ti) {
            float* const* f = std::get_if<float*>(&targets[ti]);
            if (!f) break;
            const std::string_view field = pos < record.size() ? record.substr(pos, w) : std::string_view();
            pos += w;
            if (!ReadReal(field, op.decimals, **f)) return IoStatus::kError;
          }
        }
        for (; r < op.repeat; ++r) {
          if (ti >= nt) return IoStatus::kOk;
          if (!ReadValue(record, pos, op, targets[ti++])) return IoStatus::kError;
        }
        break;
      }
    }
  }
}

}  // namespace common::detail
