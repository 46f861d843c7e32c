// The save file format. Writing goes through ordered_json so the keys keep the record's
// order; nlohmann prints a double in its shortest round-trip form and always with a decimal
// point or an exponent (63870000000.0, 1e+20), while the integers stay integers.
#include <nlohmann/json.hpp>

#include "content/json_reader.h"
#include "content/save/game_save.h"

namespace Core {

namespace {

using ojson = nlohmann::ordered_json;
using detail::JsonReader;

ojson IntArray(const std::vector<int32_t>& v) {
  ojson a = ojson::array();
  for (int32_t x : v) a.push_back(x);
  return a;
}

ojson ModeJson(const ModeSave& m) {
  ojson weeks = ojson::array();
  for (const auto& w : m.weekSaves) {
    ojson songs = ojson::array();
    for (const auto& s : w.songSaves) {
      ojson song = ojson::object();
      song["indexSong"] = s.indexSong;
      song["isBought"] = s.isBought;
      song["score"] = s.score;
      songs.push_back(std::move(song));
    }
    ojson week = ojson::object();
    week["songSaves"] = std::move(songs);
    weeks.push_back(std::move(week));
  }
  ojson mode = ojson::object();
  mode["weekSaves"] = std::move(weeks);
  mode["isDownloadBundle"] = m.isDownloadBundle;
  return mode;
}

}  // namespace

std::string GameSave::ToJson() const {
  ojson j = ojson::object();
  j["isFirstOpen"] = isFirstOpen;
  j["OptionUpsroll"] = OptionUpsroll;
  j["VibrateOn"] = VibrateOn;
  j["ShowRating"] = ShowRating;
  j["ShowRatingNewHot"] = ShowRatingNewHot;
  j["CountdownLuckyDraw"] = CountdownLuckyDraw;
  j["CurrentDayLogin"] = CurrentDayLogin;
  j["CurrentDayOfWeekLogin"] = CurrentDayOfWeekLogin;
  ojson props = ojson::array();
  for (const auto& p : SongProperties) {
    ojson o = ojson::object();
    o["IndexSong"] = p.IndexSong;
    o["NameSong"] = p.NameSong;
    o["IsUnlocked"] = p.IsUnlocked;
    o["Price"] = p.Price;
    props.push_back(std::move(o));
  }
  j["SongProperties"] = std::move(props);
  j["Coin"] = Coin;
  j["FirstVersion"] = FirstVersion;
  j["CurrentIndexBoy"] = CurrentIndexBoy;
  j["CurrentIndexGirl"] = CurrentIndexGirl;
  j["GirlFriendSkinBoughts"] = IntArray(GirlFriendSkinBoughts);
  j["BoyFriendSkinBoughts"] = IntArray(BoyFriendSkinBoughts);
  ojson modes = ojson::array();
  for (const auto& m : ModeSaves) modes.push_back(ModeJson(m));
  j["ModeSaves"] = std::move(modes);
  j["CurrentDay"] = CurrentDay;
  ojson hot = ojson::array();
  for (const auto& h : NewHotListSongs) {
    ojson o = ojson::object();
    o["indexMode"] = h.indexMode;
    o["indexWeek"] = h.indexWeek;
    o["indexSong"] = h.indexSong;
    hot.push_back(std::move(o));
  }
  j["NewHotListSongs"] = std::move(hot);
  // Strings come from the file (already valid UTF-8) or from the game; replacing a stray
  // invalid byte beats failing the whole save over one name.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

GameSave GameSave::FromJson(std::string_view text) {
  const auto doc = nlohmann::json::parse(text);  // throws parse_error with the position
  GameSave g;
  JsonReader r(doc, "");
  r.Bool("isFirstOpen", g.isFirstOpen);
  r.Bool("OptionUpsroll", g.OptionUpsroll);
  r.Bool("VibrateOn", g.VibrateOn);
  r.Bool("ShowRating", g.ShowRating);
  r.Bool("ShowRatingNewHot", g.ShowRatingNewHot);
  r.Double("CountdownLuckyDraw", g.CountdownLuckyDraw);
  r.Int("CurrentDayLogin", g.CurrentDayLogin);
  r.Int("CurrentDayOfWeekLogin", g.CurrentDayOfWeekLogin);
  r.List("SongProperties", g.SongProperties, [](const JsonReader& p, SongProperty& s) {
    p.Int("IndexSong", s.IndexSong);
    p.Str("NameSong", s.NameSong);
    p.Bool("IsUnlocked", s.IsUnlocked);
    p.Int("Price", s.Price);
  });
  r.Int("Coin", g.Coin);
  r.Str("FirstVersion", g.FirstVersion);
  r.Int("CurrentIndexBoy", g.CurrentIndexBoy);
  r.Int("CurrentIndexGirl", g.CurrentIndexGirl);
  r.IntList("GirlFriendSkinBoughts", g.GirlFriendSkinBoughts);
  r.IntList("BoyFriendSkinBoughts", g.BoyFriendSkinBoughts);
  r.List("ModeSaves", g.ModeSaves, [](const JsonReader& m, ModeSave& mode) {
    m.List("weekSaves", mode.weekSaves, [](const JsonReader& w, WeekSave& week) {
      w.List("songSaves", week.songSaves, [](const JsonReader& s, SongSave& song) {
        s.Int("indexSong", song.indexSong);
        s.Bool("isBought", song.isBought);
        s.Int("score", song.score);
      });
    });
    m.Bool("isDownloadBundle", mode.isDownloadBundle);
  });
  r.Int("CurrentDay", g.CurrentDay);
  r.List("NewHotListSongs", g.NewHotListSongs, [](const JsonReader& h, HotNewSong& s) {
    h.Int("indexMode", s.indexMode);
    h.Int("indexWeek", s.indexWeek);
    h.Int("indexSong", s.indexSong);
  });
  return g;
}

}  // namespace Core
