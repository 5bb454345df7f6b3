/*
 * Keeps one game instance's marker colour and paints it onto tagged actors. The subsystem starts
 * at Orange and paints each world of its own game instance once that world's actors are
 * initialized. PaintMarks reads the stored colour, so a new one shows only after another call, as
 * the setting's binding makes. The delegate handle taken in Initialize is given back in
 * Deinitialize.
 */
#include "Marker/NorvaLabSettingsMarkerSubsystem.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "Materials/MaterialInstanceDynamic.h"

namespace NorvaLabSettings
{
const FName MarkerColourParameter(TEXT("Colour"));

const TArray<FName>& GetMarkerTags()
{
	static const TArray<FName> Tags = {FName(TEXT("M1")), FName(TEXT("M2")), FName(TEXT("M3")), FName(TEXT("M4")), FName(TEXT("M5")),
		FName(TEXT("M6")), FName(TEXT("M7")), FName(TEXT("M8"))};
	return Tags;
}

FLinearColor GetMarkerColour(FName OptionId)
{
	if (OptionId == FName(TEXT("White")))
	{
		return FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("F0EFF2")));
	}
	if (OptionId == FName(TEXT("Cyan")))
	{
		return FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("5CE1E6")));
	}
	// Also the fallback: None, Orange and an unknown Id end here. The hex values are sRGB and are
	// converted because the material parameter takes a linear colour.
	return FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("FF6000")));
}
} // namespace NorvaLabSettings

void UNorvaLabSettingsMarkerSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	CurrentColour = FName(TEXT("Orange"));
	if (!WorldInitHandle.IsValid())
	{
		WorldInitHandle = FWorldDelegates::OnWorldInitializedActors.AddUObject(this, &UNorvaLabSettingsMarkerSubsystem::HandleWorldInitializedActors);
	}
}

void UNorvaLabSettingsMarkerSubsystem::Deinitialize()
{
	FWorldDelegates::OnWorldInitializedActors.Remove(WorldInitHandle);
	WorldInitHandle.Reset();
	Super::Deinitialize();
}

void UNorvaLabSettingsMarkerSubsystem::HandleWorldInitializedActors(UWorld* World)
{
	// Every game instance's subsystem hears every world: only its own are painted.
	if (World && World->GetGameInstance() == GetGameInstance())
	{
		PaintMarks(*World);
	}
}

int32 UNorvaLabSettingsMarkerSubsystem::PaintMarks(UWorld& World) const
{
	const TArray<FName>& Tags = NorvaLabSettings::GetMarkerTags();
	const FLinearColor Colour = NorvaLabSettings::GetMarkerColour(CurrentColour);
	int32 Painted = 0;
	for (TActorIterator<AActor> It(&World); It; ++It)
	{
		AActor* Actor = *It;
		const bool bMark = Actor && Tags.ContainsByPredicate([Actor](const FName& Tag) { return Actor->ActorHasTag(Tag); });
		if (!bMark)
		{
			continue;
		}
		UStaticMeshComponent* Mesh = Actor->FindComponentByClass<UStaticMeshComponent>();
		// Slot 0 of the first static mesh component is the one painted; a tagged actor without a
		// material there is skipped and not counted.
		if (!Mesh || Mesh->GetNumMaterials() < 1 || !Mesh->GetMaterial(0))
		{
			continue;
		}
		// A dynamic instance already in the slot is returned again, so repainting does not stack
		// new ones.
		if (UMaterialInstanceDynamic* Instance = Mesh->CreateDynamicMaterialInstance(0))
		{
			Instance->SetVectorParameterValue(NorvaLabSettings::MarkerColourParameter, Colour);
			++Painted;
		}
	}
	return Painted;
}
