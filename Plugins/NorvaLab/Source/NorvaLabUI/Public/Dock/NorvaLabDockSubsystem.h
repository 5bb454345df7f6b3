#pragma once
// Each local player's in-play dock: what the menus read and call of it.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "NorvaLabDockSubsystem.generated.h"

DECLARE_MULTICAST_DELEGATE(FNorvaLabOnDockChanged);

UENUM()
enum class ENorvaLabDockForm : uint8
{
	None = 0,
	Play = 1,
	Screen = 2,
	Hidden = 3,
};

UCLASS()
class UNorvaLabDockSubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	static UNorvaLabDockSubsystem* Get(const ULocalPlayer* LocalPlayer);

	bool ShouldCreateSubsystem(UObject* Outer) const override;

	/** Re-evaluates the dock's form and contents; fires OnDockChanged at the end. */
	void Refresh();

	ENorvaLabDockForm GetForm() const { return Form; }

	/** True while the input tester is shown; the menus flip it before Refresh. */
	bool bInputTesterShown = false;

	FNorvaLabOnDockChanged OnDockChanged;

private:
	ENorvaLabDockForm Form = ENorvaLabDockForm::None;
};
