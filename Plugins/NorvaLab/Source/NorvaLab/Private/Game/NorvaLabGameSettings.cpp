/*
 * Fills in the default input assets and resolves the classes and actions that the game settings
 * name. The constructor stores soft references only, so an asset is loaded when a caller asks for
 * it. An empty setting quietly gives null; ResolvePlayerControllerClass and LoadActionOrReport
 * also report a setup problem when a setting is filled in but does not load.
 */
#include "Game/NorvaLabGameSettings.h"

#include "Game/NorvaLabPlayerController.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "NorvaSettingsCoreSetupProblem.h"

namespace
{
constexpr int32 SeverityError = 1;

// Builds a typed soft reference from a bare asset name, without loading the asset.
template <class T>
TSoftObjectPtr<T> InputAsset(const TCHAR* AssetName)
{
	return TSoftObjectPtr<T>(FSoftObjectPath(UNorvaLabGameSettings::GetInputAssetPath(AssetName)));
}
} // namespace

UNorvaLabGameSettings::UNorvaLabGameSettings()
{
	CategoryName = "Plugins";
	MoveAction = InputAsset<UInputAction>(TEXT("IA_NorvaLab_Move"));
	LookAction = InputAsset<UInputAction>(TEXT("IA_NorvaLab_Look"));
	JumpAction = InputAsset<UInputAction>(TEXT("IA_NorvaLab_Jump"));
	CrouchAction = InputAsset<UInputAction>(TEXT("IA_NorvaLab_Crouch"));
	SprintAction = InputAsset<UInputAction>(TEXT("IA_NorvaLab_Sprint"));
	AimAction = InputAsset<UInputAction>(TEXT("IA_NorvaLab_Aim"));
	InteractAction = InputAsset<UInputAction>(TEXT("IA_NorvaLab_Interact"));
	PauseAction = InputAsset<UInputAction>(TEXT("IA_NorvaLab_Pause"));
	DefaultContext = InputAsset<UInputMappingContext>(TEXT("IMC_NorvaLab_Default"));
}

// Returns the class default object, which all callers share, hence the const pointer.
const UNorvaLabGameSettings* UNorvaLabGameSettings::Get() { return GetDefault<UNorvaLabGameSettings>(); }

// Gives the package path followed by the object name, so IA_NorvaLab_Move becomes
// /NorvaLab/Input/IA_NorvaLab_Move.IA_NorvaLab_Move. The input content registers its assets
// through this same function, so a change here moves both sides together.
FString UNorvaLabGameSettings::GetInputAssetPath(const TCHAR* AssetName) { return FString::Printf(TEXT("/NorvaLab/Input/%s.%s"), AssetName, AssetName); }

UClass* UNorvaLabGameSettings::ResolvePlayerControllerClass() const
{
	// IsNull means that no class was chosen, which is a valid setting and not worth a report.
	if (PlayerControllerClass.IsNull())
	{
		return nullptr;
	}
	// The soft class answers null both for a class that does not load and for one of another base.
	if (UClass* Class = PlayerControllerClass.LoadSynchronous())
	{
		return Class;
	}
	NorvaSettingsCore::ReportSetupProblem(this, SeverityError,
		FText::Format(NSLOCTEXT("NorvaLabGameSettings", "BadControllerClass",
						  "Norva Showcase: the player controller class {0} does not load or is not made from the showcase's controller "
						  "(NorvaLabPlayerController), so players get the showcase's own."),
			FText::FromString(PlayerControllerClass.ToString())),
		NSLOCTEXT("NorvaLabGameSettings", "BadControllerClassFix",
			"Pick a Blueprint made from NorvaLabPlayerController in Project Settings > Plugins > Norva Showcase Game > Player Controller Class, or "
			"clear it."));
	// With null the game mode keeps the controller class it already has.
	return nullptr;
}

// Loads synchronously and says nothing on failure, for callers that can do without the action.
// LoadActionOrReport adds the message.
UInputAction* UNorvaLabGameSettings::LoadAction(const TSoftObjectPtr<UInputAction>& Action)
{
	return Action.IsNull() ? nullptr : Action.LoadSynchronous();
}

UInputAction* UNorvaLabGameSettings::LoadActionOrReport(const TSoftObjectPtr<UInputAction>& Action) const
{
	UInputAction* Loaded = LoadAction(Action);
	// Only a path that is set but does not load is a problem; an action left empty on purpose
	// stays silent.
	if (!Loaded && !Action.IsNull())
	{
		NorvaSettingsCore::ReportSetupProblem(this, SeverityError,
			FText::Format(NSLOCTEXT("NorvaLabCharacter", "MissingAction", "Norva Showcase: the input action {0} cannot be loaded, so the player does not respond to it."),
				FText::FromString(Action.ToString())),
			NSLOCTEXT("NorvaLabCharacter", "MissingActionFix",
				"Pick the action again in Project Settings > Plugins > Norva Showcase Game (it may have been renamed or deleted)."));
	}
	return Loaded;
}
