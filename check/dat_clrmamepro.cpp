// SPDX-License-Identifier: MIT
#include "check/dat_clrmamepro.h"

#include <cctype>
#include <optional>

#include "check/dat_fields.h"

namespace vorpelt::check {
namespace {

enum class TokenKind { OPEN, CLOSE, WORD, END };

struct Token {
    TokenKind kind = TokenKind::END;
    std::string_view text;  // a word, or a quoted string without its quotes
    std::size_t offset = 0;
};

class Tokens {
  public:
    explicit Tokens(std::string_view text) : text_(text) {}

    // The next token; a quoted string left open is an error, held in error.
    Token next() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])) != 0)
            ++at_;
        Token token;
        token.offset = at_;
        if (at_ == text_.size()) return token;
        const char c = text_[at_];
        if (c == '(' || c == ')') {
            token.kind = c == '(' ? TokenKind::OPEN : TokenKind::CLOSE;
            token.text = text_.substr(at_++, 1);
            return token;
        }
        token.kind = TokenKind::WORD;
        if (c == '"') {
            const std::size_t close = text_.find('"', at_ + 1);
            if (close == std::string_view::npos) {
                error = at_line(text_, static_cast<std::ptrdiff_t>(at_),
                                "a quoted name without its closing quote");
                at_ = text_.size();
                return Token{TokenKind::END, {}, token.offset};
            }
            token.text = text_.substr(at_ + 1, close - at_ - 1);
            at_ = close + 1;
            return token;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])) == 0 &&
               text_[at_] != '(' && text_[at_] != ')' && text_[at_] != '"') {
            ++at_;
        }
        token.text = text_.substr(start, at_ - start);
        return token;
    }

    std::string_view text() const { return text_; }
    std::string error;

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Fields of one block: key value pairs, a nested block given to take_block. The block's
// '(' is already read. False with error set where the text breaks off.
template <class Field, class Block>
bool read_block(Tokens& tokens, std::size_t opened, Field take_field, Block take_block,
                std::string& error) {
    for (;;) {
        const Token key = tokens.next();
        if (key.kind == TokenKind::CLOSE) return true;
        if (key.kind == TokenKind::END) {
            error = !tokens.error.empty()
                        ? tokens.error
                        : at_line(tokens.text(), static_cast<std::ptrdiff_t>(opened),
                                  "a block opened here is never closed");
            return false;
        }
        if (key.kind == TokenKind::OPEN) {
            error = at_line(tokens.text(), static_cast<std::ptrdiff_t>(key.offset),
                            "a block without its name");
            return false;
        }
        const Token value = tokens.next();
        if (value.kind == TokenKind::OPEN) {
            if (!take_block(key, value, error)) return false;
        } else if (value.kind == TokenKind::WORD) {
            if (!take_field(key, value, error)) return false;
        } else {
            error = !tokens.error.empty()
                        ? tokens.error
                        : at_line(tokens.text(), static_cast<std::ptrdiff_t>(key.offset),
                                  std::string(key.text) + " without its value");
            return false;
        }
    }
}

// A block of no interest, read to its end; its depth is counted, not recursed into.
bool skip_block(Tokens& tokens, const Token& open, std::string& error) {
    std::size_t depth = 1;
    while (depth > 0) {
        const Token token = tokens.next();
        if (token.kind == TokenKind::END) {
            error = !tokens.error.empty()
                        ? tokens.error
                        : at_line(tokens.text(), static_cast<std::ptrdiff_t>(open.offset),
                                  "a block opened here is never closed");
            return false;
        }
        if (token.kind == TokenKind::OPEN) ++depth;
        if (token.kind == TokenKind::CLOSE) --depth;
    }
    return true;
}

// For a block whose nested blocks are all of no interest.
auto skip_nested(Tokens& tokens) {
    return [&tokens](const Token& /*key*/, const Token& open, std::string& error) {
        return skip_block(tokens, open, error);
    };
}

const DatHash* hash_of(std::string_view key) {
    for (const DatHash& hash : DAT_HASHES) {
        if (key == hash.key) return &hash;
    }
    return nullptr;
}

// One rom ( ... ) block. nodump is set for a file nobody could dump.
bool read_rom(Tokens& tokens, const Token& open, DatRom& rom, bool& nodump, std::string& error) {
    std::optional<std::size_t> size_at;
    const auto field = [&](const Token& key, const Token& value, std::string& what) {
        const auto fault = [&](const std::string& text) {
            what = at_line(tokens.text(), static_cast<std::ptrdiff_t>(value.offset), text);
            return false;
        };
        if (key.text == "name") {
            rom.file_name = value.text;
        } else if (key.text == "size") {
            size_at = value.offset;
            if (!parse_size(value.text, rom.size)) {
                return fault("rom " + rom.file_name +
                             " has a size that is not a number: " + std::string(value.text));
            }
        } else if (const DatHash* hash = hash_of(key.text); hash != nullptr) {
            if (!parse_hash(value.text, *hash, rom.*hash->field)) {
                return fault("rom " + rom.file_name + " has a " + hash->key +
                             " that is not a hash: " + std::string(value.text));
            }
        } else if (key.text == "status" || key.text == "flags") {
            if (value.text == "baddump") rom.known_bad = true;
            if (value.text == "nodump") nodump = true;
        }
        return true;
    };
    if (!read_block(tokens, open.offset, field, skip_nested(tokens), error)) return false;
    if (nodump) return true;
    const auto place = static_cast<std::ptrdiff_t>(open.offset);
    std::string what;
    if (rom.file_name.empty()) {
        what = "rom without a name";
    } else if (!size_at) {
        what = "rom " + rom.file_name + " has no size";
    } else if (complete_rom(rom, what)) {
        return true;
    }
    error = at_line(tokens.text(), place, what);
    return false;
}

bool read_game(Tokens& tokens, const Token& open, const std::shared_ptr<const DatSource>& source,
               std::vector<DatRom>& found, std::string& error) {
    std::string title;
    std::vector<DatRom> roms;
    const auto field = [&](const Token& key, const Token& value, std::string&) {
        if (key.text == "name") title = value.text;
        return true;
    };
    const auto block = [&](const Token& key, const Token& nested, std::string& what) {
        if (key.text != "rom") return skip_block(tokens, nested, what);
        DatRom rom;
        bool nodump = false;
        if (!read_rom(tokens, nested, rom, nodump, what)) return false;
        if (!nodump) roms.push_back(std::move(rom));
        return true;
    };
    if (!read_block(tokens, open.offset, field, block, error)) return false;
    if (title.empty()) {
        error =
            at_line(tokens.text(), static_cast<std::ptrdiff_t>(open.offset), "game without a name");
        return false;
    }
    for (DatRom& rom : roms) {
        rom.game = title;
        rom.source = source;
        found.push_back(std::move(rom));
    }
    return true;
}

bool read_header(Tokens& tokens, const Token& open, DatSource& source, std::string& error) {
    const auto field = [&](const Token& key, const Token& value, std::string&) {
        if (key.text == "name") source.name = value.text;
        if (key.text == "version") source.version = value.text;
        return true;
    };
    return read_block(tokens, open.offset, field, skip_nested(tokens), error);
}

}  // namespace

bool looks_like_clrmamepro(std::string_view text) {
    Tokens tokens(text);
    return tokens.next().kind == TokenKind::WORD && tokens.next().kind == TokenKind::OPEN;
}

bool parse_clrmamepro(std::string_view text, const std::string& origin, std::vector<DatRom>& found,
                      std::string& error) {
    Tokens tokens(text);
    // The header comes first in every such file; games before it are named after origin.
    auto source = std::make_shared<DatSource>(DatSource{origin, ""});
    for (;;) {
        const Token name = tokens.next();
        if (name.kind == TokenKind::END && tokens.error.empty()) break;
        const Token open = name.kind == TokenKind::WORD ? tokens.next() : Token{};
        if (open.kind != TokenKind::OPEN) {
            error = !tokens.error.empty() ? tokens.error
                                          : at_line(text, static_cast<std::ptrdiff_t>(name.offset),
                                                    "not a block: a name and '(' were expected");
            return false;
        }
        bool read = false;
        if (name.text == "clrmamepro") {
            DatSource header;
            read = read_header(tokens, open, header, error);
            if (!header.name.empty()) source->name = header.name;
            source->version = header.version;
        } else if (name.text == "game" || name.text == "machine") {
            read = read_game(tokens, open, source, found, error);
        } else {
            read = skip_block(tokens, open, error);
        }
        if (!read) return false;
    }
    if (found.empty()) {
        error = at_line(text, 0, "the DAT lists no rom");
        return false;
    }
    return true;
}

}  // namespace vorpelt::check
