// The cars and races the editor offers, in the game's numbering.
#pragma once

#include <array>
#include <string_view>

namespace sw2::pictures {

// Holds the two name tables that number the cars and races, and the rule that tells a mission from
// an ordinary race. A car's number is its index, 0 to 52, while races count from 1, so race 4 is
// entry 3, "Mission : Boulder Dash". isMission wants that same number from 1: given the index 3 it
// would answer false. The generator loops over the table sizes, so order and length decide which
// picture gets which file name. A race's name also seeds its scenery and its "Mission : " prefix
// is cut from the title, so a changed spelling alters the picture.
inline constexpr std::array<std::string_view, 53> kCarNames = {
    "Eagle 3",          "Bugga",            "Ladybug2",          "Purple Piledriver",
    "The Buzzemobile",  "Lamb O'Genie",     "The Supastuka",     "Street Machine",
    "Razorback",        "Piranha",          "Hick Pickup",       "The Plow Mk.2",
    "Slam Sedan",       "Cow Poker",        "Mad Morris",        "Monster Beatle",
    "Forking Ada",      "DC Codbra",        "Coupe de Grace",    "Deathcruiser",
    "Jetcar",           "Mach 13",          "Hawk 3",            "Porker 2",
    "Blood Riviera",    "Semi Mk.2",        "Tashita 2",         "The Red Vet",
    "Vlad 3",           "Abba Cab",         "Flower Power",      "Thunderbucket",
    "Loggerhead",       "The Bimmer",       "Prop Shafter",      "The Harvester",
    "Degory'un 2",      "Screwie 2",        "Big Dump",          "Digga",
    "Eagle 3 (black)",  "Eagle 3 (blue)",   "Eagle 3 (blue2)",   "Eagle 3 (cyan)",
    "Eagle 3 (gold)",   "Eagle 3 (green)",  "Eagle 3 (lime)",    "Eagle 3 (pink)",
    "Eagle 3 (purple)", "Eagle 3 (white)",  "Eagle 3 (yellow)",  "CopCar",
    "HellRod",
};

// Race n (counting from 1) is kRaceNames[n - 1].
inline constexpr std::array<std::string_view, 40> kRaceNames = {
    "Nice Beaver",             "Rocky Too",
    "City Slicker",            "Mission : Boulder Dash",
    "Twin Shrieks",            "City Of The Lost Giblets",
    "Get Yer Rocks Off",       "Mission : Eye of the Beaver",
    "Home Sweet Groan",        "Timber!",
    "Stoned Again",            "Mission : Outbreak!",
    "Piste Off",               "Shove Thy Neighbour",
    "Woody Woodwrecker",       "Mission : Trucking Hell",
    "Unfair Unfair",           "Snow Way Out",
    "West Side Gory",          "Mission : In Cold Blood",
    "Runway Runaway",          "Scare Devil",
    "Bob Slay",                "Mission : Fair Grind",
    "Seaman Splatter",         "Con Rod Air",
    "Roll Up, Roll Over...",   "Mission : Control Freak",
    "Sheik, Rattle & Roll",    "Going Down",
    "Airpain 3",               "Mission : Hard Core",
    "2 Minute Warning",        "Dune Buggered",
    "Defcon Fused",            "Mission : Oil Be Blowed",
    "Nuclear Arms Race",       "The Bruise Brothers",
    "I Want To Bereave",       "Mission : Carpocalypse Now!",
};

// Every fourth race is a mission.
constexpr bool isMission(int raceNumber) { return raceNumber % 4 == 0; }

}  // namespace sw2::pictures
