#pragma once
// One entry of a content-bundle list.
#include <map>
#include <string>

namespace Core {

struct AssetBundleItem {
  std::string name;     // bundle name, the key of its list
  std::string android;  // download address (relative to the content base address, or absolute)
  std::string ios;      // filled from the same "android" value; nothing reads it

  AssetBundleItem(std::string name_, std::string android_, std::string ios_)
      : name(std::move(name_)), android(std::move(android_)), ios(std::move(ios_)) {}
};

/// A bundle list, by bundle name.
using AssetBundleDatabase = std::map<std::string, AssetBundleItem>;

}  // namespace Core
