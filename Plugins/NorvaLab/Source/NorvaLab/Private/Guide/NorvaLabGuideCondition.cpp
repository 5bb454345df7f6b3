/*
 * Gives a step's condition its neutral answers and turns a met condition into one call of
 * OnReached. The guide calls Prepare, sets bBegun and then calls Begin; from there MarkReached may
 * report back, and End closes the round.
 */
#include "Guide/NorvaLabGuideCondition.h"

#include "Engine/LocalPlayer.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"

bool UNorvaLabGuideCondition::IsAvailable(const FNorvaLabConditionContext&, FText&) const { return true; }

void UNorvaLabGuideCondition::Prepare(const FNorvaLabConditionContext&) {}

void UNorvaLabGuideCondition::Begin(const FNorvaLabConditionContext&) {}

void UNorvaLabGuideCondition::End() {}

FText UNorvaLabGuideCondition::GetLine() const { return FText(); }

int32 UNorvaLabGuideCondition::GetScriptVariant() const { return 0; }

bool UNorvaLabGuideCondition::GetCard(FName&, FName&) const { return false; }

void UNorvaLabGuideCondition::GetChoices(TArray<FNorvaLabGuideChoice>&) const {}

void UNorvaLabGuideCondition::HandleChoice(FName) {}

bool UNorvaLabGuideCondition::WaitsForRelaunch() const { return false; }

ENorvaLabConditionStatus UNorvaLabGuideCondition::GetStatus(FText&) const { return ENorvaLabConditionStatus::None; }

FString UNorvaLabGuideCondition::GetStatusText() const { return FString(); }

void UNorvaLabGuideCondition::MarkReached()
{
	// A report from Prepare, or after the guide has cleared bBegun, is dropped.
	if (bReached || !bBegun)
	{
		return;
	}
	// Set before the call, so that a second report made while the handler runs is ignored.
	bReached = true;
	// The guide's handler unbinds this delegate and ends the condition; the copy keeps the call alive meanwhile.
	const FNorvaLabOnConditionReached Reached = OnReached;
	Reached.ExecuteIfBound();
}

bool UNorvaLabGuideCondition::IsGamepadPlayer(const FNorvaLabConditionContext& Context)
{
	// Without a device subsystem the player counts as not using a gamepad.
	const UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(Context.Player.Get());
	return Devices && Devices->GetInputMethod() == ENorvaSettingsCoreInputMethod::Gamepad;
}
