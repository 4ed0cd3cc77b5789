#include "au-cache/archive.h"

#include <cstring>
#include <sstream>

namespace {

constexpr char kMagic[] = "PLVA1";
constexpr int kMaxDepth = 64;

enum Tag : std::uint8_t { kNone, kBool, kInteger, kReal, kText, kBytes, kArray, kDictionary };

void putLength(PLVData& out, std::size_t n) {
  const auto v = static_cast<std::uint32_t>(n);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putBytes(PLVData& out, const void* data, std::size_t n) {
  putLength(out, n);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), p, p + n);
}

void encode(PLVData& out, const PLVArchiveValue& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out.push_back(kNone);
        } else if constexpr (std::is_same_v<T, bool>) {
          out.push_back(kBool);
          out.push_back(v ? 1 : 0);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          out.push_back(kInteger);
          for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        } else if constexpr (std::is_same_v<T, double>) {
          out.push_back(kReal);
          std::uint64_t bits;
          std::memcpy(&bits, &v, 8);
          for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        } else if constexpr (std::is_same_v<T, std::string>) {
          out.push_back(kText);
          putBytes(out, v.data(), v.size());
        } else if constexpr (std::is_same_v<T, PLVData>) {
          out.push_back(kBytes);
          putBytes(out, v.data(), v.size());
        } else if constexpr (std::is_same_v<T, PLVArchiveArray>) {
          out.push_back(kArray);
          putLength(out, v.size());
          for (const auto& item : v) encode(out, item);
        } else {
          out.push_back(kDictionary);
          putLength(out, v.size());
          for (const auto& [key, item] : v) {
            putBytes(out, key.data(), key.size());
            encode(out, item);
          }
        }
      },
      value.value);
}

// Reads with every length checked against what remains.
class Reader {
 public:
  explicit Reader(const PLVData& bytes) : data_(bytes), pos_(0) {}
  bool atEnd() const { return pos_ == data_.size(); }
  bool byte(std::uint8_t* out) {
    if (pos_ >= data_.size()) return false;
    *out = data_[pos_++];
    return true;
  }
  bool word(std::uint64_t* out, int bytes) {
    if (data_.size() - pos_ < static_cast<std::size_t>(bytes)) return false;
    *out = 0;
    for (int i = 0; i < bytes; ++i) *out |= static_cast<std::uint64_t>(data_[pos_++]) << (8 * i);
    return true;
  }
  bool length(std::size_t* out) {
    std::uint64_t v;
    if (!word(&v, 4)) return false;
    *out = v;
    return true;
  }
  bool block(std::size_t n, const std::uint8_t** out) {
    if (data_.size() - pos_ < n) return false;
    *out = data_.data() + pos_;
    pos_ += n;
    return true;
  }
  bool text(std::string* out) {
    std::size_t n;
    const std::uint8_t* p;
    if (!length(&n) || !block(n, &p)) return false;
    out->assign(reinterpret_cast<const char*>(p), n);
    return true;
  }
  std::size_t remaining() const { return data_.size() - pos_; }

 private:
  const PLVData& data_;
  std::size_t pos_;
};

bool decode(Reader& in, PLVArchiveValue* out, int depth) {
  if (depth > kMaxDepth) return false;
  std::uint8_t tag;
  if (!in.byte(&tag)) return false;
  switch (tag) {
    case kNone: *out = PLVArchiveValue{}; return true;
    case kBool: {
      std::uint8_t b;
      if (!in.byte(&b)) return false;
      *out = PLVArchiveValue(b != 0);
      return true;
    }
    case kInteger: {
      std::uint64_t v;
      if (!in.word(&v, 8)) return false;
      *out = PLVArchiveValue(static_cast<std::int64_t>(v));
      return true;
    }
    case kReal: {
      std::uint64_t bits;
      if (!in.word(&bits, 8)) return false;
      double d;
      std::memcpy(&d, &bits, 8);
      *out = PLVArchiveValue(d);
      return true;
    }
    case kText: {
      std::string s;
      if (!in.text(&s)) return false;
      *out = PLVArchiveValue(std::move(s));
      return true;
    }
    case kBytes: {
      std::size_t n;
      const std::uint8_t* p;
      if (!in.length(&n) || !in.block(n, &p)) return false;
      *out = PLVArchiveValue(PLVData(p, p + n));
      return true;
    }
    case kArray: {
      std::size_t n;
      if (!in.length(&n) || n > in.remaining()) return false;  // each item takes a byte at least
      PLVArchiveArray items(n);
      for (auto& item : items)
        if (!decode(in, &item, depth + 1)) return false;
      *out = PLVArchiveValue(std::move(items));
      return true;
    }
    case kDictionary: {
      std::size_t n;
      if (!in.length(&n) || n > in.remaining()) return false;
      PLVArchiveDictionary items;
      for (std::size_t i = 0; i < n; ++i) {
        std::string key;
        PLVArchiveValue item;
        if (!in.text(&key) || !decode(in, &item, depth + 1)) return false;
        items[key] = std::move(item);
      }
      *out = PLVArchiveValue(std::move(items));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

PLVData PLVArchiveEncode(const std::string& className, const PLVArchiveDictionary& root) {
  PLVData out(kMagic, kMagic + sizeof kMagic - 1);
  putBytes(out, className.data(), className.size());
  encode(out, PLVArchiveValue(root));
  return out;
}

std::optional<PLVArchiveDictionary> PLVArchiveDecode(const std::string& className, const PLVData& bytes) {
  Reader in(bytes);
  const std::uint8_t* magic;
  std::string storedClass;
  if (!in.block(sizeof kMagic - 1, &magic) || std::memcmp(magic, kMagic, sizeof kMagic - 1) != 0) return std::nullopt;
  if (!in.text(&storedClass) || storedClass != className) return std::nullopt;
  PLVArchiveValue root;
  if (!decode(in, &root, 0) || !in.atEnd()) return std::nullopt;
  const auto* dictionary = root.get<PLVArchiveDictionary>();
  if (!dictionary) return std::nullopt;
  return *dictionary;
}

std::string PLVArchiveDescription(const PLVArchiveValue& value) {
  std::ostringstream out;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out << "(null)";
        } else if constexpr (std::is_same_v<T, bool>) {
          out << (v ? "1" : "0");
        } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
          out << v;
        } else if constexpr (std::is_same_v<T, std::string>) {
          out << v;
        } else if constexpr (std::is_same_v<T, PLVData>) {
          out << '<' << v.size() << " bytes>";
        } else if constexpr (std::is_same_v<T, PLVArchiveArray>) {
          out << '(';
          for (std::size_t i = 0; i < v.size(); ++i) out << (i ? ", " : "") << PLVArchiveDescription(v[i]);
          out << ')';
        } else {
          out << "{\n";
          for (const auto& [key, item] : v) out << "    " << key << " = " << PLVArchiveDescription(item) << ";\n";
          out << '}';
        }
      },
      value.value);
  return out.str();
}
