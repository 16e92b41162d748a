/*
 * Converts dependency statuses to text names and back, searching one shared table in both
 * directions.
 */
#include "platform/DependencyCheck.h"

#include <array>
#include <utility>

namespace platform {
namespace {

// Keep the size equal to the row count: a spare element would be {Available, ""}, so an empty name
// would parse as Available.
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  for (const auto& [value, name] : kNames)
    if (value == status) return name;
  // Reached only by a value without a row, which then reads back as UnavailableOther.
  return "UnavailableOther";
}

std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name) {
  // The match is exact and case-sensitive: "available" gives nullopt.
  for (const auto& [value, text] : kNames)
    if (text == name) return value;
  return std::nullopt;
}

}  // namespace platform
