// SPDX-License-Identifier: MIT
#include "check/dat_clrmamepro.h"

#include <algorithm>
#include <cctype>

#include "check/dat_fields.h"

namespace vorpelt::check {
namespace {

enum class TokenKind { OPEN, CLOSE, WORD, END };

struct Token {
    TokenKind kind = TokenKind::END;
    std::string text;  // a word, or a quoted string without its quotes
    std::size_t line = 1;
};

std::string line_text(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

bool blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The words of the text as it comes: only the piece at hand is held, and the part of a
// word or a quoted string that the piece before it began.
class Tokens {
  public:
    explicit Tokens(TextStream& text) : text_(text) {}

    // The next token; a quoted string left open is an error, held in error.
    Token next() {
        for (;;) {
            for (; at_ < view_.size() && blank(view_[at_]); ++at_)
                line_ += view_[at_] == '\n' ? 1 : 0;
            std::size_t from = at_;
            if (at_ < view_.size() || !more(from)) break;
        }
        Token token;
        token.line = line_;
        if (at_ == view_.size()) return token;
        const char c = view_[at_];
        if (c == '(' || c == ')') {
            token.kind = c == '(' ? TokenKind::OPEN : TokenKind::CLOSE;
            ++at_;
            return token;
        }
        token.kind = TokenKind::WORD;
        std::size_t start = at_;
        if (c == '"') {
            std::size_t searched = 1;  // past start
            std::size_t close = std::string_view::npos;
            while ((close = view_.find('"', start + searched)) == std::string_view::npos) {
                searched = view_.size() - start;
                if (!more(start)) {
                    error = line_text(token.line, "a quoted name without its closing quote");
                    at_ = view_.size();
                    return Token{TokenKind::END, {}, token.line};
                }
            }
            token.text = view_.substr(start + 1, close - start - 1);
            line_ += static_cast<std::size_t>(std::ranges::count(token.text, '\n'));
            at_ = close + 1;
            return token;
        }
        for (;;) {
            while (at_ < view_.size() && !blank(view_[at_]) && view_[at_] != '(' &&
                   view_[at_] != ')' && view_[at_] != '"') {
                ++at_;
            }
            if (at_ < view_.size() || !more(start)) break;
        }
        token.text = view_.substr(start, at_ - start);
        return token;
    }

    std::string error;

  private:
    // The next piece after what is at hand from keep on (which then begins at 0); false
    // at the text's end.
    bool more(std::size_t& keep) {
        // Copied first: the next piece may be read into the bytes of this one.
        std::string kept(view_.substr(keep));
        const std::string_view piece = text_.next();
        at_ -= keep;
        keep = 0;
        if (kept.empty() && !piece.empty()) {
            view_ = piece;  // not copied: it lives until the next piece is asked for
            return true;
        }
        kept.append(piece);
        own_ = std::move(kept);
        view_ = own_;
        return !piece.empty();
    }

    TextStream& text_;
    std::string_view view_;
    std::string own_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

// Fields of one block: key value pairs, a nested block given to take_block. The block's
// '(' is already read, on the line opened. False with error set where the text breaks off.
template <class Field, class Block>
bool read_block(Tokens& tokens, std::size_t opened, Field take_field, Block take_block,
                std::string& error) {
    for (;;) {
        const Token key = tokens.next();
        if (key.kind == TokenKind::CLOSE) return true;
        if (key.kind == TokenKind::END) {
            error = !tokens.error.empty()
                        ? tokens.error
                        : line_text(opened, "a block opened here is never closed");
            return false;
        }
        if (key.kind == TokenKind::OPEN) {
            error = line_text(key.line, "a block without its name");
            return false;
        }
        const Token value = tokens.next();
        if (value.kind == TokenKind::OPEN) {
            if (!take_block(key, value, error)) return false;
        } else if (value.kind == TokenKind::WORD) {
            if (!take_field(key, value, error)) return false;
        } else {
            error = !tokens.error.empty() ? tokens.error
                                          : line_text(key.line, key.text + " without its value");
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
                        : line_text(open.line, "a block opened here is never closed");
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

struct Rom {
    std::string file_name;
    uint64_t size = 0;
    bool sized = false;
    RomHashes hashes;
    bool known_bad = false;
    bool nodump = false;  // a file nobody could dump
};

// One rom ( ... ) block.
bool read_rom(Tokens& tokens, const Token& open, Rom& rom, std::string& error) {
    const auto field = [&](const Token& key, const Token& value, std::string& what) {
        const auto fault = [&](const std::string& text) {
            what = line_text(value.line, text);
            return false;
        };
        if (key.text == "name") {
            rom.file_name = value.text;
        } else if (key.text == "size") {
            rom.sized = true;
            if (!parse_size(value.text, rom.size)) {
                return fault("rom " + rom.file_name +
                             " has a size that is not a number: " + value.text);
            }
        } else if (const DatHash* hash = hash_of(key.text); hash != nullptr) {
            if (!parse_hash(value.text, *hash, rom.hashes)) {
                return fault("rom " + rom.file_name + " has a " + hash->key +
                             " that is not a hash: " + value.text);
            }
        } else if (key.text == "status" || key.text == "flags") {
            if (value.text == "baddump") rom.known_bad = true;
            if (value.text == "nodump") rom.nodump = true;
        }
        return true;
    };
    if (!read_block(tokens, open.line, field, skip_nested(tokens), error)) return false;
    if (rom.nodump) return true;
    std::string what;
    if (rom.file_name.empty()) {
        what = "rom without a name";
    } else if (!rom.sized) {
        what = "rom " + rom.file_name + " has no size";
    } else if (complete_rom(rom.file_name, rom.hashes, what)) {
        return true;
    }
    error = line_text(open.line, what);
    return false;
}

bool read_game(Tokens& tokens, const Token& open, uint32_t source, DatRoms& roms,
               std::string& error) {
    std::string title;
    const std::size_t first = roms.size();
    const auto field = [&](const Token& key, const Token& value, std::string&) {
        if (key.text == "name") title = value.text;
        return true;
    };
    const auto block = [&](const Token& key, const Token& nested, std::string& what) {
        if (key.text != "rom") return skip_block(tokens, nested, what);
        Rom rom;
        if (!read_rom(tokens, nested, rom, what)) return false;
        if (!rom.nodump) roms.add(source, rom.file_name, rom.size, rom.hashes, rom.known_bad);
        return true;
    };
    if (!read_block(tokens, open.line, field, block, error)) return false;
    if (title.empty()) {
        error = line_text(open.line, "game without a name");
        return false;
    }
    // The title may come after the roms: they are given it once the block is read.
    if (roms.size() > first) roms.name_game(first, roms.add_game(title));
    return true;
}

bool read_header(Tokens& tokens, const Token& open, DatSource& source, std::string& error) {
    const auto field = [&](const Token& key, const Token& value, std::string&) {
        if (key.text == "name") source.name = value.text;
        if (key.text == "version") source.version = value.text;
        return true;
    };
    return read_block(tokens, open.line, field, skip_nested(tokens), error);
}

}  // namespace

bool looks_like_clrmamepro(std::string_view text) {
    TextStream stream(whole(text));
    Tokens tokens(stream);
    return tokens.next().kind == TokenKind::WORD && tokens.next().kind == TokenKind::OPEN;
}

bool parse_clrmamepro(TextStream& text, const std::string& origin, DatRoms& roms,
                      std::string& error) {
    Tokens tokens(text);
    // The header comes first in every such file; games before it are named after origin.
    DatSource named{origin, ""};
    const uint32_t source = roms.add_source(named);
    const std::size_t first = roms.size();
    for (;;) {
        const Token name = tokens.next();
        if (name.kind == TokenKind::END && tokens.error.empty()) break;
        const Token open = name.kind == TokenKind::WORD ? tokens.next() : Token{};
        if (open.kind != TokenKind::OPEN) {
            error = !tokens.error.empty()
                        ? tokens.error
                        : line_text(name.line, "not a block: a name and '(' were expected");
            return false;
        }
        bool read = false;
        if (name.text == "clrmamepro") {
            DatSource header;
            read = read_header(tokens, open, header, error);
            if (!header.name.empty()) named.name = header.name;
            named.version = header.version;
            roms.name_source(source, named);
        } else if (name.text == "game" || name.text == "machine") {
            read = read_game(tokens, open, source, roms, error);
        } else {
            read = skip_block(tokens, open, error);
        }
        if (!read) return false;
    }
    if (roms.size() == first) {
        error = line_text(1, "the DAT lists no rom");
        return false;
    }
    return true;
}

}  // namespace vorpelt::check
