// The settings product's content, built in code and registered in the asset
// store at the paths the product names: its collection (the built-in library
// with the showcase's own Marker Colour), its mapping context and its footstep
// set with the floor surfaces it tells apart (the Waterfront backdrop is the
// showroom's). Each asset is made when first loaded.

#include "Marker/NorvaLabSettingsMarker.h"
#include "NorvaLabSettingsProduct.h"

#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Game/NorvaLabGameSettings.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Input/NorvaSettingsInputModifiers.h"
#include "PlayerMappableKeySettings.h"
#include "Library/NorvaSettingsDefaultLibrary.h"
#include "Footsteps/NorvaLabFootstepSet.h"
#include "PhysicalMaterials/PhysicalMaterial.h"
#include "Sound/SoundWave.h"
#include "UObject/Internal/SoftObject.h"
#include "UObject/Package.h"

namespace NorvaLabSettings
{
const TCHAR* const StoneSurfacePath = TEXT("/NorvaLabSettings/Audio/Footsteps/PM_NorvaLabSettings_Stone.PM_NorvaLabSettings_Stone");
const TCHAR* const WoodSurfacePath = TEXT("/NorvaLabSettings/Audio/Footsteps/PM_NorvaLabSettings_Wood.PM_NorvaLabSettings_Wood");
} // namespace NorvaLabSettings

namespace
{
/** Steps per surface: more than the set's recent picks it skips, so a walk never waits for a repeat. */
constexpr int32 StepsPerSurface = 4;

UObject* MakeStoneSurface(UPackage* Package, FName AssetName)
{
	UPhysicalMaterial* Material = NewObject<UPhysicalMaterial>(Package, UPhysicalMaterial::StaticClass(), AssetName);
	Material->Friction = 0.8f;
	return Material;
}

UObject* MakeWoodSurface(UPackage* Package, FName AssetName)
{
	UPhysicalMaterial* Material = NewObject<UPhysicalMaterial>(Package, UPhysicalMaterial::StaticClass(), AssetName);
	Material->Friction = 0.6f;
	return Material;
}

FNorvaLabFootstepSurface MakeSurface(UNorvaLabFootstepSet* Set, const TCHAR* Name, const TCHAR* SurfacePath)
{
	FNorvaLabFootstepSurface Surface;
	Surface.Name = FName(Name);
	Surface.PhysicalMaterial = SurfacePath ? Cast<UPhysicalMaterial>(FSoftObjectPath(SurfacePath).TryLoad()) : nullptr;
	for (int32 Step = 1; Step <= StepsPerSurface; ++Step)
	{
		USoundWave* Sound = NewObject<USoundWave>(Set, USoundWave::StaticClass(), FName(*FString::Printf(TEXT("Step_%s_%02d"), Name, Step)));
		Sound->SoundGroup = SOUNDGROUP_Effects;
		Surface.Steps.Add(Sound);
	}
	return Surface;
}

UObject* MakeFootstepSet(UPackage* Package, FName AssetName)
{
	UNorvaLabFootstepSet* Set = NewObject<UNorvaLabFootstepSet>(Package, UNorvaLabFootstepSet::StaticClass(), AssetName);
	Set->Surfaces.Add(MakeSurface(Set, TEXT("Stone"), NorvaLabSettings::StoneSurfacePath));
	Set->Surfaces.Add(MakeSurface(Set, TEXT("Wood"), NorvaLabSettings::WoodSurfacePath));
	// Anything else in the showroom (a prop, a floor without a surface) steps as plain ground.
	Set->Fallback = MakeSurface(Set, TEXT("Default"), nullptr);
	return Set;
}

UObject* MakeCollection(UPackage* Package, FName AssetName)
{
	UNorvaSettingsCollection* Collection = FNorvaSettingsDefaultLibrary::BuildCollection(Package, AssetName);
	const int32 Gameplay = Collection->FindCategoryIndex(NorvaSettingsTags::Category_Gameplay);
	if (Collection->Categories.IsValidIndex(Gameplay))
	{
		Collection->Categories[Gameplay].Settings.Add(NewObject<UNorvaLabSettingsMarkerSetting>(Collection));
	}
	// In networked play the server checks the field of view a player asks for (the showcase's policy caps it).
	if (UNorvaSetting* FieldOfView = Collection->FindSetting(NorvaSettingsTags::Gameplay_FieldOfView))
	{
		FieldOfView->NetworkShare = ENorvaSettingNetworkShare::Server;
	}
	return Collection;
}

UObject* MakeInputContext(UPackage* Package, FName AssetName)
{
	UInputMappingContext* Context = NewObject<UInputMappingContext>(Package, UInputMappingContext::StaticClass(), AssetName);
	Context->ContextDescription = NSLOCTEXT("NorvaLabSettingsContent", "InputContext", "Norva Settings");
	// The showcase drops its own default context once a product names one, so this one carries the
	// character's keys; Jump and Crouch are the player's to rebind (the Controls chapter swaps them).
	const UNorvaLabGameSettings* Game = UNorvaLabGameSettings::Get();
	const UInputMappingContext* OnFoot = Game ? Game->DefaultContext.LoadSynchronous() : nullptr;
	if (!OnFoot)
	{
		return Context;
	}
	const UInputAction* Jump = Game->JumpAction.LoadSynchronous();
	const UInputAction* Crouch = Game->CrouchAction.LoadSynchronous();
	const UInputAction* Look = Game->LookAction.LoadSynchronous();
	const UInputAction* Sprint = Game->SprintAction.LoadSynchronous();
	for (const FEnhancedActionKeyMapping& From : OnFoot->GetMappings())
	{
		// The on-foot context's modifiers and triggers keep no state of their own: both contexts share them.
		FEnhancedActionKeyMapping& Mapping = Context->MapKey(From.Action, From.Key);
		Mapping.Triggers = From.Triggers;
		Mapping.Modifiers = From.Modifiers;
		// The framework's own modifiers and trigger, so that its look and sprint settings act on the
		// character (and show in Controls: they show only where a mapping reads them).
		if (From.Action && From.Action == Look)
		{
			UNorvaSettingsSensitivityModifier* Sensitivity = NewObject<UNorvaSettingsSensitivityModifier>(Context);
			if (From.Key.IsGamepadKey())
			{
				Sensitivity->SettingTag = NorvaSettingsTags::Controls_GamepadSensitivity;
				Sensitivity->VerticalSettingTag = NorvaSettingsTags::Controls_GamepadVerticalSensitivity;
				Sensitivity->AimSettingTag = NorvaSettingsTags::Controls_GamepadAimSensitivity;
			}
			Mapping.Modifiers.Add(Sensitivity);
			Mapping.Modifiers.Add(NewObject<UNorvaSettingsInvertModifier>(Context));
		}
		if (From.Action && From.Action == Sprint)
		{
			UNorvaSettingsHoldOrToggleTrigger* HoldOrToggle = NewObject<UNorvaSettingsHoldOrToggleTrigger>(Context);
			HoldOrToggle->SettingTag = NorvaSettingsTags::Controls_SprintMode;
			Mapping.Triggers.Add(HoldOrToggle);
		}
		const TCHAR* MappingName = From.Action == Jump ? TEXT("NorvaLab_Jump") : From.Action == Crouch ? TEXT("NorvaLab_Crouch") : nullptr;
		// One key of each kind per name: a second keyboard key under the same name (Crouch's Left Ctrl)
		// would make the row read-only, so the later ones stay fixed keys beside it.
		const bool bGamepadKey = From.Key.IsGamepadKey();
		const bool bNamedAlready = Context->GetMappings().ContainsByPredicate([&](const FEnhancedActionKeyMapping& Other) {
			return &Other != &Mapping && Other.Action == From.Action && Other.IsPlayerMappable() && Other.Key.IsGamepadKey() == bGamepadKey;
		});
		if (MappingName && From.Action && !bNamedAlready)
		{
			UPlayerMappableKeySettings* Mappable = NewObject<UPlayerMappableKeySettings>(Context);
			Mappable->Name = FName(MappingName);
			Mappable->DisplayName = From.Action->ActionDescription;
			Mapping.SettingBehavior = EPlayerMappableKeySettingBehaviors::OverrideSettings;
			Mapping.PlayerMappableKeySettings = Mappable;
		}
	}
	return Context;
}

struct FContentRegistration
{
	FContentRegistration()
	{
		FAssetStore::Get().Register(FPackageName::ObjectPathToPackageName(NorvaLabSettings::CollectionPath), &MakeCollection,
			"/Script/NorvaSettings.NorvaSettingsCollection");
		FAssetStore::Get().Register(FPackageName::ObjectPathToPackageName(NorvaLabSettings::InputContextPath), &MakeInputContext,
			"/Script/EnhancedInput.InputMappingContext");
		FAssetStore::Get().Register(FPackageName::ObjectPathToPackageName(NorvaLabSettings::StoneSurfacePath), &MakeStoneSurface,
			"/Script/Engine.PhysicalMaterial");
		FAssetStore::Get().Register(FPackageName::ObjectPathToPackageName(NorvaLabSettings::WoodSurfacePath), &MakeWoodSurface,
			"/Script/Engine.PhysicalMaterial");
		FAssetStore::Get().Register(FPackageName::ObjectPathToPackageName(NorvaLabSettings::FootstepSetPath), &MakeFootstepSet,
			"/Script/NorvaLab.NorvaLabFootstepSet");
	}
};
const FContentRegistration ContentRegistration;
} // namespace
