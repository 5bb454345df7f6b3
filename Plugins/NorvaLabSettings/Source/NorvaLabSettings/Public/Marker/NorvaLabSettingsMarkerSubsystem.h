#pragma once
// Keeps the floor marks of every world of one game instance in the colour
// last applied: the marker binding paints the current world, and a world that
// initialises its actors later is painted as it starts.

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "NorvaLabSettingsMarkerSubsystem.generated.h"

class UWorld;

namespace NorvaLabSettings
{
/** The eight actor tags of the floor marks: M1 to M8. */
const TArray<FName>& GetMarkerTags();
/** The linear colour of a marker option: White, Cyan, and orange for Orange and any other value. */
FLinearColor GetMarkerColour(FName OptionId);
/** The vector material parameter the marks' colour goes into. */
extern const FName MarkerColourParameter;
} // namespace NorvaLabSettings

UCLASS()
class UNorvaLabSettingsMarkerSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** The option Id last applied; Orange from Initialize on. */
	FName GetCurrentColour() const { return CurrentColour; }
	void SetCurrentColour(FName InColour) { CurrentColour = InColour; }

	/** Paints every mark of the world (each actor once) in the colour of CurrentColour; returns how many were painted. */
	int32 PaintMarks(UWorld& World) const;

private:
	void HandleWorldInitializedActors(UWorld* World);

	FName CurrentColour;
	FDelegateHandle WorldInitHandle;
};
