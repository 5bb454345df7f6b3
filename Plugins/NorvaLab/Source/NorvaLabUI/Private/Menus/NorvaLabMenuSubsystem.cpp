/*
 * Opens and closes the showcase's menu screens for one local player and runs the start-up
 * sequence. A new player controller schedules start-up for the next tick; it runs each product's
 * first-launch flow and, once all have ended, opens a menu or resumes play. PendingFirstLaunch
 * counts the flows still running, and StartSerial ties their callbacks to the run that started
 * them. Screens go through the stack subsystem, whose top list is refreshed when the guide
 * changes. The menu definition is cached here and shared by the menus.
 */
#include "Menus/NorvaLabMenuSubsystem.h"

#include "Dock/NorvaLabDockSubsystem.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Game/NorvaLabPlayerController.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "HAL/IConsoleManager.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "Menus/NorvaLabMenuDefinition.h"
#include "Menus/NorvaLabMenuScreens.h"
#include "Misc/PackageName.h"
#include "NorvaLabProjectSettings.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "TimerManager.h"
#include "UObject/Package.h"

#define LOCTEXT_NAMESPACE "NorvaLabMenuSubsystem"

namespace
{
/** The screen class a menu setting names; the built-in class (after a report) when it does not load as one. */
UClass* ResolveMenuClass(const FSoftObjectPath& Path, UClass* BuiltIn, const FText& FieldLabel)
{
	// An empty setting is a normal choice of the built-in class, so it is not reported.
	if (Path.IsNull())
	{
		return BuiltIn;
	}
	if (UClass* Loaded = NorvaLabUI::LoadSettingClass(Path, BuiltIn))
	{
		return Loaded;
	}
	// A class that was named but cannot be used is reported with its field label, and the built-in
	// one is returned so that the menu still opens.
	NorvaSettingsCoreUI::ReportMissingClass(UNorvaLabProjectSettings::Get(), Path.ToString(), FieldLabel);
	return BuiltIn;
}

/** The package name without the play-in-editor prefix of its last part ("UEDPIE_0_Map" is "Map"). */
FString StripPlayInEditorPrefix(const FString& PackageName)
{
	int32 Slash = INDEX_NONE;
	PackageName.FindLastChar(TEXT('/'), Slash);
	// For "/Game/Maps/UEDPIE_0_Map" this splits off "/Game/Maps/" and leaves "UEDPIE_0_Map".
	// Without a slash the path part is empty and the whole name is the leaf.
	const FString Path = PackageName.Left(Slash + 1);
	FString Leaf = PackageName.Mid(Slash + 1);
	if (Leaf.StartsWith(TEXT("UEDPIE_")))
	{
		// Seven is the length of "UEDPIE_"; the scan starts at the instance number that follows
		// it.
		int32 Index = 7;
		while (Index < Leaf.Len() && FChar::IsDigit(Leaf[Index]))
		{
			++Index;
		}
		// At least one digit and then an underscore are required, so a map really named
		// "UEDPIE_Map" keeps its name.
		if (Index > 7 && Index < Leaf.Len() && Leaf[Index] == TEXT('_'))
		{
			Leaf = Leaf.Mid(Index + 1);
		}
	}
	return Path + Leaf;
}

// Null when there is no stack or when the push does not return a screen of the wanted type.
template <class TScreen>
TScreen* PushScreenOf(UNorvaSettingsCoreUIStackSubsystem* Stack, UClass* Class)
{
	return Stack ? Cast<TScreen>(Stack->PushScreen(Class)) : nullptr;
}

FAutoConsoleCommandWithWorldAndArgs OpenCommand(TEXT("norva.lab.open"),
	TEXT("Closes player 1's screens and opens a showcase screen: None, Start (the main menu or the hub), MainMenu, Hub, Pause, Look, Players or "
		 "Chapters. The render command uses it."),
	FConsoleCommandWithWorldAndArgsDelegate::CreateStatic(&UNorvaLabMenuSubsystem::HandleOpenCommand));
} // namespace

UNorvaLabMenuSubsystem* UNorvaLabMenuSubsystem::Get(const ULocalPlayer* LocalPlayer)
{
	return LocalPlayer ? LocalPlayer->GetSubsystem<UNorvaLabMenuSubsystem>() : nullptr;
}

// Menus need a player with a game instance, and a dedicated server has nobody to show them to.
bool UNorvaLabMenuSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const ULocalPlayer* Player = Cast<ULocalPlayer>(Outer);
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	return GameInstance && !GameInstance->IsDedicatedServerInstance();
}

void UNorvaLabMenuSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Makes sure the stack subsystem is initialized before this one continues.
	Collection.InitializeDependency<UNorvaSettingsCoreUIStackSubsystem>();
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(GetLocalPlayer());
	if (!Guide)
	{
		return;
	}
	// The guide and the handle are kept so that Deinitialize can remove exactly this binding.
	// Without a guide the menus still work but get no change notices.
	GuideSubsystem = Guide;
	GuideChangedHandle = Guide->OnChanged.AddUObject(this, &UNorvaLabMenuSubsystem::HandleGuideChanged);
}

void UNorvaLabMenuSubsystem::Deinitialize()
{
	UnbindController();
	if (UNorvaLabGuideSubsystem* Guide = GuideSubsystem.Get(); Guide && GuideChangedHandle.IsValid())
	{
		Guide->OnChanged.Remove(GuideChangedHandle);
	}
	GuideSubsystem.Reset();
	GuideChangedHandle.Reset();
	Super::Deinitialize();
}

void UNorvaLabMenuSubsystem::UnbindController()
{
	if (ANorvaLabPlayerController* Old = Cast<ANorvaLabPlayerController>(BoundController.Get()))
	{
		Old->OnPauseRequested.RemoveDynamic(this, &UNorvaLabMenuSubsystem::HandlePauseRequested);
	}
}

// Moves the pause binding to the new controller and starts the start-up over. The old controller
// must be unbound before BoundController is overwritten, or its pause requests would still arrive
// here.
void UNorvaLabMenuSubsystem::PlayerControllerChanged(APlayerController* NewPlayerController)
{
	Super::PlayerControllerChanged(NewPlayerController);
	UnbindController();
	BoundController = NewPlayerController;
	bStartupDone = false;
	if (!NewPlayerController)
	{
		return;
	}
	if (ANorvaLabPlayerController* Showcase = Cast<ANorvaLabPlayerController>(NewPlayerController))
	{
		Showcase->OnPauseRequested.AddUniqueDynamic(this, &UNorvaLabMenuSubsystem::HandlePauseRequested);
		// The saved look is in force from the first frame the player sees.
		if (UNorvaLabLookSubsystem* Look = UNorvaLabLookSubsystem::Get(GetLocalPlayer()))
		{
			Look->EnsureLoaded();
		}
	}
	UWorld* World = NewPlayerController->GetWorld();
	if (!World)
	{
		return;
	}
	TWeakObjectPtr<UNorvaLabMenuSubsystem> WeakThis(this);
	// Waits one tick before opening anything. The weak pointer covers a subsystem that is gone by
	// then.
	World->GetTimerManager().SetTimerForNextTick([WeakThis]() {
		if (UNorvaLabMenuSubsystem* Menus = WeakThis.Get())
		{
			// This order matters: RunStartup sees a menu that is already open and finishes without
			// opening another.
			Menus->OpenMenuInMenuLevel();
			Menus->RunStartup();
		}
	});
}

// Refreshes only a list on top of the stack; a covered one catches up when it is shown again.
// Focus is set again only after a rebuild, since that replaced the focused widget.
void UNorvaLabMenuSubsystem::HandleGuideChanged()
{
	UNorvaSettingsCoreUIStackSubsystem* Stack = GetStack();
	UNorvaLabMenuListScreen* List = Stack ? Cast<UNorvaLabMenuListScreen>(Stack->GetTopScreen()) : nullptr;
	if (List && List->RefreshEntries() && List->IsTopScreen())
	{
		List->FocusDesiredTarget();
	}
}

void UNorvaLabMenuSubsystem::HandlePauseRequested() { TogglePauseMenu(); }

UNorvaSettingsCoreUIStackSubsystem* UNorvaLabMenuSubsystem::GetStack() const { return UNorvaSettingsCoreUIStackSubsystem::Get(GetLocalPlayer()); }

ANorvaLabPlayerController* UNorvaLabMenuSubsystem::GetShowcaseController() const
{
	const ULocalPlayer* Player = GetLocalPlayer();
	return Player ? Cast<ANorvaLabPlayerController>(Player->GetPlayerController(nullptr)) : nullptr;
}

bool UNorvaLabMenuSubsystem::IsReducedMotion() const
{
	const UNorvaSettingsCoreUIThemeSubsystem* Theme = UNorvaSettingsCoreUIThemeSubsystem::Get();
	return Theme && Theme->IsReducedMotion();
}

void UNorvaLabMenuSubsystem::CloseScreens()
{
	if (UNorvaSettingsCoreUIStackSubsystem* Stack = GetStack())
	{
		Stack->CloseAllScreens();
	}
}

bool UNorvaLabMenuSubsystem::IsMenuOrHubOpen() const
{
	const UNorvaSettingsCoreUIStackSubsystem* Stack = GetStack();
	if (!Stack)
	{
		return false;
	}
	// Looks through the whole stack, so a menu covered by another screen still counts as open.
	for (const UNorvaSettingsCoreUIScreen* Screen : Stack->GetScreens())
	{
		if (Cast<UNorvaLabMainMenu>(Screen) || Cast<UNorvaLabHub>(Screen))
		{
			return true;
		}
	}
	return false;
}

void UNorvaLabMenuSubsystem::OpenMenuInMenuLevel()
{
	const UNorvaLabProjectSettings* Settings = UNorvaLabProjectSettings::Get();
	if (!Settings->bOpenMainMenuInMainMenuLevel || Settings->MainMenuLevel.IsNull())
	{
		return;
	}
	ULocalPlayer* Player = GetLocalPlayer();
	UWorld* World = Player ? Player->GetWorld() : nullptr;
	UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	// Only the first local player opens the menu, so a second player in the same level does not
	// get one too.
	if (!World || !GameInstance || !GetStack() || GameInstance->GetFirstGamePlayer() != Player)
	{
		return;
	}
	// In play-in-editor the world's package carries a prefix that the setting lacks, so it is
	// removed before the comparison.
	const FString Current = StripPlayInEditorPrefix(World->GetPackage()->GetName());
	const FString MenuLevel = Settings->MainMenuLevel.ToSoftObjectPath().GetLongPackageName();
	if (Current.Equals(MenuLevel, ESearchCase::IgnoreCase) && !IsMenuOrHubOpen())
	{
		OpenStartMenu();
	}
}

// Goes ahead when the controller is in the menu with no menu or hub open, or at a showcase start
// this controller has not yet handled. It then starts the first-launch flows of all products and
// finishes when the last one ends.
void UNorvaLabMenuSubsystem::RunStartup()
{
	ULocalPlayer* Player = GetLocalPlayer();
	ANorvaLabPlayerController* Controller = GetShowcaseController();
	// A count above zero means that an earlier run is still waiting for its flows, so a second one
	// must not start.
	if (!Controller || !GetStack() || PendingFirstLaunch > 0)
	{
		return;
	}
	if (Controller->IsInMenu())
	{
		if (IsMenuOrHubOpen())
		{
			bStartupDone = true;
			return;
		}
	}
	else if (Controller->IsShowcaseStart() && StartedController.Get() != Controller)
	{
		// Remembers the controller so that the same showcase start is not run twice for it.
		StartedController = Controller;
	}
	else
	{
		// Without a showcase start there is nothing to do and start-up counts as done. A start
		// that was already handled leaves the flag as it is.
		if (!Controller->IsShowcaseStart())
		{
			bStartupDone = true;
		}
		return;
	}

	// Each run gets a new number, which its callbacks carry; HandleFirstLaunchDone ignores a
	// callback from an older run.
	const int32 Serial = ++StartSerial;
	UNorvaLabProductSubsystem* Products = UNorvaLabProductSubsystem::Get(Player);
	const TArray<UNorvaLabProduct*> List = Products ? Products->GetProducts() : TArray<UNorvaLabProduct*>();
	// Completions during the loop only count down; the loop's end decides, so the start-up finishes once.
	bInStartupLoop = true;
	for (UNorvaLabProduct* Product : List)
	{
		if (!Product)
		{
			continue;
		}
		// Counted before the call, because a flow may report its end while RunFirstLaunch is still
		// running. If the first of two flows does so, the count goes 1, 0, 1, and the loop flag
		// keeps that zero from finishing early.
		++PendingFirstLaunch;
		TWeakObjectPtr<UNorvaLabMenuSubsystem> WeakThis(this);
		// A flow that reports its end twice counts once.
		TSharedRef<bool> bReported = MakeShared<bool>(false);
		const bool bRunning = Product->RunFirstLaunch(Player, FNorvaLabOnFirstLaunchDone::CreateLambda([WeakThis, Serial, bReported]() {
			if (*bReported)
			{
				return;
			}
			*bReported = true;
			if (UNorvaLabMenuSubsystem* Menus = WeakThis.Get())
			{
				Menus->HandleFirstLaunchDone(Serial);
			}
		}));
		// A flow that did not start and did not report is taken off the count here. Marking it as
		// reported keeps a late callback from lowering the count again.
		if (!bRunning && !*bReported)
		{
			*bReported = true;
			PendingFirstLaunch = FMath::Max(0, PendingFirstLaunch - 1);
		}
	}
	bInStartupLoop = false;
	// Covers the case where no flow is left running: no products, none started, or all ended
	// during the loop. Otherwise the last callback finishes the start-up.
	if (PendingFirstLaunch == 0 && StartSerial == Serial)
	{
		FinishStartup();
	}
}

void UNorvaLabMenuSubsystem::HandleFirstLaunchDone(int32 Serial)
{
	if (Serial != StartSerial)
	{
		return;
	}
	PendingFirstLaunch = FMath::Max(0, PendingFirstLaunch - 1);
	if (PendingFirstLaunch == 0 && !bInStartupLoop)
	{
		FinishStartup();
	}
}

// In the menu this opens the start menu. In play it resumes the guide first and then refreshes the
// dock.
void UNorvaLabMenuSubsystem::FinishStartup()
{
	bStartupDone = true;
	ANorvaLabPlayerController* Controller = GetShowcaseController();
	if (Controller && Controller->IsInMenu())
	{
		OpenStartMenu();
		return;
	}
	if (UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(GetLocalPlayer()))
	{
		Guide->ResumeAfterRelaunch(GetLocalPlayer());
	}
	if (UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(GetLocalPlayer()))
	{
		Dock->Refresh();
	}
}

UNorvaSettingsCoreUIScreen* UNorvaLabMenuSubsystem::OpenStartMenu()
{
	UNorvaLabProductSubsystem* Products = UNorvaLabProductSubsystem::Get(GetLocalPlayer());
	if (Products && Products->ShouldShowHub())
	{
		return OpenHub();
	}
	const TArray<UNorvaLabProduct*> List = Products ? Products->GetProducts() : TArray<UNorvaLabProduct*>();
	// With exactly one product the menu is opened for it; with none or several it is the general
	// menu without a product.
	return OpenMainMenu(List.Num() == 1 ? List[0] : nullptr, false, false);
}

UNorvaLabMainMenu* UNorvaLabMenuSubsystem::K2_OpenMainMenu() { return OpenMainMenu(nullptr, false, false); }

// Returns the menu only if it ended up on the stack. bFromHub makes Back lead to the hub, and
// bBackExplores makes it start exploring.
UNorvaLabMainMenu* UNorvaLabMenuSubsystem::OpenMainMenu(UNorvaLabProduct* Product, bool bFromHub, bool bBackExplores)
{
	UClass* Class = ResolveMenuClass(UNorvaLabProjectSettings::Get()->MainMenuClass.ToSoftObjectPath(), UNorvaLabMainMenu::StaticClass(),
		LOCTEXT("MainMenuField", "Plugins > Norva Showcase > Main Menu Class"));
	UNorvaSettingsCoreUIStackSubsystem* Stack = GetStack();
	if (!Stack)
	{
		return nullptr;
	}
	UNorvaLabMainMenu* Menu = Cast<UNorvaLabMainMenu>(Stack->CreateScreen(Class));
	if (!Menu)
	{
		return nullptr;
	}
	// These fields must be set before the push: the first showing reads them for the title, the
	// product filter and the Back label.
	Menu->Product = Product;
	Menu->bFromHub = bFromHub;
	// The hub takes precedence, so the two Back behaviours are never both on.
	Menu->bBackExplores = bBackExplores && !bFromHub;
	Stack->PushScreenInstance(Menu);
	// A push the stack refused is no open menu.
	return Stack->GetScreens().Contains(Menu) ? Menu : nullptr;
}

UNorvaLabPauseMenu* UNorvaLabMenuSubsystem::OpenPauseMenu()
{
	UClass* Class = ResolveMenuClass(UNorvaLabProjectSettings::Get()->PauseMenuClass.ToSoftObjectPath(), UNorvaLabPauseMenu::StaticClass(),
		LOCTEXT("PauseMenuField", "Plugins > Norva Showcase > Pause Menu Class"));
	return PushScreenOf<UNorvaLabPauseMenu>(GetStack(), Class);
}

UNorvaLabHub* UNorvaLabMenuSubsystem::OpenHub() { return PushScreenOf<UNorvaLabHub>(GetStack(), UNorvaLabHub::StaticClass()); }

UNorvaLabLookScreen* UNorvaLabMenuSubsystem::OpenLook() { return PushScreenOf<UNorvaLabLookScreen>(GetStack(), UNorvaLabLookScreen::StaticClass()); }

UNorvaLabPlayersScreen* UNorvaLabMenuSubsystem::OpenPlayers()
{
	return PushScreenOf<UNorvaLabPlayersScreen>(GetStack(), UNorvaLabPlayersScreen::StaticClass());
}

// True only when a pause menu was opened. With any screen open, not just the pause menu, the call
// closes them all and returns false.
bool UNorvaLabMenuSubsystem::TogglePauseMenu()
{
	UNorvaSettingsCoreUIStackSubsystem* Stack = GetStack();
	if (!Stack)
	{
		return false;
	}
	if (Stack->GetScreenCount() == 0)
	{
		return OpenPauseMenu() != nullptr;
	}
	Stack->CloseAllScreens();
	return false;
}

// Leaves the menus for play: the screens close first, then the controller enters play and the
// guide picks up again.
void UNorvaLabMenuSubsystem::Explore()
{
	CloseScreens();
	if (ANorvaLabPlayerController* Controller = GetShowcaseController())
	{
		Controller->EnterPlay(IsReducedMotion());
	}
	if (UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(GetLocalPlayer()))
	{
		Guide->ResumeAfterRelaunch(GetLocalPlayer());
	}
}

void UNorvaLabMenuSubsystem::ReturnToMainMenu()
{
	ANorvaLabPlayerController* Controller = GetShowcaseController();
	if (!Controller)
	{
		return;
	}
	Controller->ReturnToMenu(IsReducedMotion());
	UNorvaLabProductSubsystem* Products = UNorvaLabProductSubsystem::Get(GetLocalPlayer());
	if (Products && Products->ShouldShowHub())
	{
		OpenHub();
		return;
	}
	const TArray<UNorvaLabProduct*> List = Products ? Products->GetProducts() : TArray<UNorvaLabProduct*>();
	// Chooses a product as OpenStartMenu does, but passes true for bBackExplores, so Back returns
	// the player to play.
	OpenMainMenu(List.Num() == 1 ? List[0] : nullptr, false, true);
}

// Loads again only when the path in the settings changes. A failed load caches the built-in
// definition, so the problem is not reported again on every call.
UNorvaLabMenuDefinition* UNorvaLabMenuSubsystem::GetMenuDefinition()
{
	const FSoftObjectPath Path = UNorvaLabProjectSettings::Get()->MenuDefinition.ToSoftObjectPath();
	if (!MenuDefinition || Path != CachedDefinitionPath)
	{
		CachedDefinitionPath = Path;
		MenuDefinition = LoadMenuDefinition();
	}
	return MenuDefinition;
}

UNorvaLabMenuDefinition* UNorvaLabMenuSubsystem::LoadMenuDefinition()
{
	const UNorvaLabProjectSettings* Settings = UNorvaLabProjectSettings::Get();
	const FSoftObjectPath Path = Settings->MenuDefinition.ToSoftObjectPath();
	// This is the class default object, shared by everyone who asks for it, so callers should only
	// read it.
	UNorvaLabMenuDefinition* BuiltIn = GetMutableDefault<UNorvaLabMenuDefinition>();
	if (Path.IsNull())
	{
		return BuiltIn;
	}
	// An object already in memory is used directly, which also covers a definition that has no
	// package on disk.
	if (UNorvaLabMenuDefinition* InMemory = Cast<UNorvaLabMenuDefinition>(Path.ResolveObject()))
	{
		return InMemory;
	}
	const FString Package = Path.GetLongPackageName();
	// Checks that the package is in memory or on disk before trying to load, so a missing one goes
	// straight to the report below.
	if (!Package.IsEmpty() && (FindPackage(nullptr, Package) || FPackageName::DoesPackageExist(Package)))
	{
		if (UNorvaLabMenuDefinition* Loaded = Cast<UNorvaLabMenuDefinition>(Path.TryLoad()))
		{
			return Loaded;
		}
	}
	NorvaSettingsCore::ReportSetupProblem(Settings, 1,
		FText::Format(NSLOCTEXT("NorvaLabMenuDefinition", "MissingDefinition",
						  "Norva Showcase: the menu definition {0} in Project Settings > Plugins > Norva Showcase cannot be loaded, so the menus use the "
						  "built-in entries."),
			FText::FromString(Path.ToString())),
		NSLOCTEXT("NorvaLabMenuDefinition", "MissingDefinitionFix", "Pick the menu definition again (it may have been renamed or deleted), or clear the field."));
	return BuiltIn;
}

// Acts on the first local player of the given world and does nothing without a menu or stack
// subsystem.
void UNorvaLabMenuSubsystem::HandleOpenCommand(const TArray<FString>& Arguments, UWorld* World)
{
	UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	ULocalPlayer* Player = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
	UNorvaLabMenuSubsystem* Menus = Get(Player);
	UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
	if (!Menus || !Stack)
	{
		return;
	}
	// Runs before the word is read, so "None" or an unknown word closes the screens and opens
	// nothing.
	Stack->CloseAllScreens();
	// Without an argument the command behaves like "Start". The words are compared without regard
	// to case.
	const FString Word = Arguments.Num() > 0 ? Arguments[0] : FString(TEXT("Start"));
	const auto Is = [&Word](const TCHAR* Name) { return Word.Equals(Name, ESearchCase::IgnoreCase); };
	if (Is(TEXT("Start")))
	{
		Menus->OpenStartMenu();
	}
	else if (Is(TEXT("MainMenu")))
	{
		Menus->OpenMainMenu(nullptr, false, false);
	}
	else if (Is(TEXT("Hub")))
	{
		Menus->OpenHub();
	}
	else if (Is(TEXT("Pause")))
	{
		Menus->OpenPauseMenu();
	}
	else if (Is(TEXT("Look")))
	{
		Menus->OpenLook();
	}
	else if (Is(TEXT("Players")))
	{
		Menus->OpenPlayers();
	}
	else if (Is(TEXT("Chapters")))
	{
		Stack->PushScreen(UNorvaLabChaptersScreen::StaticClass());
	}
}

#undef LOCTEXT_NAMESPACE
