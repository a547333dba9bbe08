// SPDX-License-Identifier: MIT
#include "cartinfo/licensees.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vorpelt {

namespace {

// In ascending order of the key.
constexpr std::array<Licensee, 145> licensees{{
    {licensee_key("01"), "Nintendo"},
    {licensee_key("08"), "Capcom"},
    {licensee_key("09"), "HOT.B.Co.,Ltd"},
    {licensee_key("0A"), "Jaleco"},
    {licensee_key("0B"), "Coconuts"},
    {licensee_key("0C"), "Coconuts"},
    {licensee_key("13"), "Electronic Arts"},
    {licensee_key("18"), "Hudson Soft"},
    {licensee_key("1A"), "Yanoman"},
    {licensee_key("1F"), "Virgin Games or 7-UP"},
    {licensee_key("24"), "PCM Complete"},
    {licensee_key("25"), "San-X"},
    {licensee_key("28"), "Kotobuki or Walt Disney"},
    {licensee_key("29"), "Seta"},
    {licensee_key("30"), "Infogrames"},
    {licensee_key("31"), "Nintendo"},
    {licensee_key("32"), "Bandai"},
    {licensee_key("33"), "Acclaim"},
    {licensee_key("34"), "Konami"},
    {licensee_key("35"), "Hector"},
    {licensee_key("37"), "Takara"},
    {licensee_key("38"), "Kotobuki Systems or Interactive TV Ent."},
    {licensee_key("39"), "Telstar or Accolade"},
    {licensee_key("3A"), "Virgin"},
    {licensee_key("3C"), "Entertainment Int. or Empire/Twilight"},
    {licensee_key("3E"), "Gremlin Graphics or Chup Chup"},
    {licensee_key("41"), "UBI Soft"},
    {licensee_key("42"), "Altus"},
    {licensee_key("44"), "Malibu"},
    {licensee_key("46"), "Angel Co."},
    {licensee_key("47"), "Spectrum Holobyte"},
    {licensee_key("49"), "Irem"},
    {licensee_key("4D"), "Malibu (T.HQ)"},
    {licensee_key("4F"), "U.S.Gold"},
    {licensee_key("4J"), "Fox Interactive or Probe"},
    {licensee_key("4K"), "Time Warner"},
    {licensee_key("4S"), "Black Pearl (T.HQ)"},
    {licensee_key("50"), "Absolute Entertainment"},
    {licensee_key("51"), "Acclaim"},
    {licensee_key("52"), "Activision"},
    {licensee_key("53"), "American Sammy"},
    {licensee_key("54"), "Gametek/Infogenius Systems"},
    {licensee_key("55"), "HiTech Expressions"},
    {licensee_key("56"), "LJN.Toys Ltd"},
    {licensee_key("57"), "Matchbox International"},
    {licensee_key("5A"), "Mindscape"},
    {licensee_key("5B"), "ROMStar"},
    {licensee_key("5C"), "Taxan"},
    {licensee_key("5D"), "Midway/Williams/Tradewest or Rare"},
    {licensee_key("60"), "Titus"},
    {licensee_key("61"), "Virgin"},
    {licensee_key("67"), "Ocean"},
    {licensee_key("69"), "Electronic Arts"},
    {licensee_key("6E"), "Elite Systems"},
    {licensee_key("6F"), "Electro Brain"},
    {licensee_key("70"), "Infogrames"},
    {licensee_key("71"), "Interplay Productions"},
    {licensee_key("72"), "First Star Software or Broderbund"},
    {licensee_key("73"), "Sculptured Software"},
    {licensee_key("75"), "The sales curve Ltd"},
    {licensee_key("78"), "T.HQ Inc."},
    {licensee_key("79"), "Accolade"},
    {licensee_key("7A"), "Triffix Ent.Inc."},
    {licensee_key("7C"), "MicroProse or NMS"},
    {licensee_key("7F"), "Kotobuki Systems or Kemco"},
    {licensee_key("80"), "Misawa or NMS"},
    {licensee_key("83"), "LOZC or G.Amusements"},
    {licensee_key("86"), "Zener Works or Tokuna Shoten"},
    {licensee_key("8B"), "Bullet-Proof Software"},
    {licensee_key("8C"), "Vic Tokai"},
    {licensee_key("8E"), "Character Soft or Sanrio"},
    {licensee_key("8F"), "I'Max"},
    {licensee_key("92"), "Video System"},
    {licensee_key("93"), "Bec"},
    {licensee_key("95"), "Varie"},
    {licensee_key("96"), "Yonesawa or S'Pal"},
    {licensee_key("97"), "Kaneko"},
    {licensee_key("99"), "Pack-in-video"},
    {licensee_key("9A"), "Nihon Bussan"},
    {licensee_key("9B"), "Temco"},
    {licensee_key("9C"), "Imagineer Co.,Ltd"},
    {licensee_key("9F"), "Namco or Nova"},
    {licensee_key("A1"), "Hori Electric"},
    {licensee_key("A4"), "Konami"},
    {licensee_key("A6"), "Kawada"},
    {licensee_key("A7"), "Takara"},
    {licensee_key("A9"), "Technos Japan Corp."},
    {licensee_key("AA"), "First Star Software or Broderbund/dB Soft"},
    {licensee_key("AC"), "Toei Animation"},
    {licensee_key("AD"), "TOHO Co.,Ltd"},
    {licensee_key("AF"), "Namco Hometek"},
    {licensee_key("AG"), "Playmates/Shiny"},
    {licensee_key("B0"), "Acclaim or LJN"},
    {licensee_key("B1"), "Nexoft"},
    {licensee_key("B2"), "Bandai"},
    {licensee_key("B4"), "Enix"},
    {licensee_key("B6"), "HAL"},
    {licensee_key("B7"), "SNK (america)"},
    {licensee_key("B9"), "Pony Canyon"},
    {licensee_key("BA"), "Culture Brain"},
    {licensee_key("BB"), "SunSoft"},
    {licensee_key("BD"), "Sony Imagesoft"},
    {licensee_key("BF"), "Sammy"},
    {licensee_key("C0"), "Taito"},
    {licensee_key("C2"), "Kemco"},
    {licensee_key("C3"), "SquareSoft"},
    {licensee_key("C4"), "Tokuma Shoten"},
    {licensee_key("C5"), "Data East"},
    {licensee_key("C6"), "Tonkin House"},
    {licensee_key("C8"), "Koei"},
    {licensee_key("C9"), "UPL Comp.Ltd"},
    {licensee_key("CA"), "Ultra games/konami"},
    {licensee_key("CB"), "Vap Inc."},
    {licensee_key("CC"), "USE Co.,Ltd"},
    {licensee_key("CD"), "Meldac"},
    {licensee_key("CE"), "FCI"},
    {licensee_key("CF"), "Angel Co."},
    {licensee_key("D1"), "Sofel"},
    {licensee_key("D2"), "Quest"},
    {licensee_key("D3"), "Sigma Enterprises"},
    {licensee_key("D4"), "Lenar or Ask kodansha"},
    {licensee_key("D6"), "Naxat Soft"},
    {licensee_key("D7"), "Copya Systems"},
    {licensee_key("D9"), "Banpresto"},
    {licensee_key("DA"), "Tomy"},
    {licensee_key("DB"), "Hiro"},
    {licensee_key("DD"), "NCS or Masiya"},
    {licensee_key("DE"), "Human"},
    {licensee_key("DF"), "Altron"},
    {licensee_key("E0"), "KK DCE or Yaleco"},
    {licensee_key("E1"), "Towachiki"},
    {licensee_key("E2"), "Yutaka"},
    {licensee_key("E3"), "Varie"},
    {licensee_key("E5"), "Epoch"},
    {licensee_key("E7"), "Athena"},
    {licensee_key("E8"), "Asmik"},
    {licensee_key("E9"), "Natsume"},
    {licensee_key("EA"), "King Records or A Wave"},
    {licensee_key("EB"), "Altus"},
    {licensee_key("EC"), "Epic/Sony"},
    {licensee_key("EE"), "IGS Corp"},
    {licensee_key("EJ"), "Virgin"},
    {licensee_key("F0"), "A Wave or Accolade"},
    {licensee_key("F3"), "Extreme or Malibu Int."},
    {licensee_key("FB"), "Psycnosis"},
}};

// The search takes the first row of a key, so a key typed twice would hide the second
// name; kept in order, a twin sits beside its first and this check finds it.
static_assert(std::is_sorted(licensees.begin(), licensees.end(),
                             [](const Licensee& a, const Licensee& b) { return a.key <= b.key; }));

}  // namespace

const char* licensee_name(uint16_t code) {
    // Exact match only: a lower-case code names no publisher.
    for (const Licensee& entry : licensees) {
        if (entry.key == code) return entry.name;
    }
    return nullptr;
}

std::string licensee_text(uint16_t code) {
    if (const char* name = licensee_name(code)) return name;
    char text[16];
    std::snprintf(text, sizeof text, "%hX unknown", static_cast<unsigned short>(code));
    return text;
}

}  // namespace vorpelt
