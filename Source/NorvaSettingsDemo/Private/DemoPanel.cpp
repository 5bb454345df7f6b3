// demo.panel: what a player's engine panel shows right now, in the dock or as
// its screen: the card's title and pins, the notes beside it and the C++ line,
// so that a run can check the panel followed the events it caused.

#include "DemoTerminal.h"

#include "Dock/NorvaLabDock.h"
#include "Dock/NorvaLabDockSubsystem.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "HAL/IConsoleManager.h"
#include "Panel/NorvaLabDockPanelScreen.h"
#include "Panel/NorvaLabEventGraph.h"
#include "Panel/NorvaLabNodeCard.h"
#include "Panel/NorvaLabPanel.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIText.h"

namespace
{
/** The graph as it stands: the card with its pins, then every note that shows. */
FString DescribeGraph(const UNorvaLabEventGraph& Graph)
{
	// The answer is read from the live widget on each call and nothing is kept between calls, so
	// two runs of the command can differ.
	const UNorvaLabNodeCard* Card = Graph.Card;
	// An empty text in any state but Collapsed, Hidden included, counts as no event, even when a
	// card exists.
	if (!Card || (Graph.EmptyText && Graph.EmptyText->GetVisibility() != ESlateVisibility::Collapsed))
	{
		return "no event yet";
	}
	TArray<FString> Pins;
	for (const FNorvaLabNodeCardPin& Pin : Card->Pins)
	{
		// The arrow gives the pin's direction: a pin labelled Key with the value F prints "Key <-
		// F" as an input and "Key -> F" as an output.
		Pins.Add(Pin.Label.ToString() + (Pin.bInput ? " <- " : " -> ") + Pin.Value);
	}
	FString Line = "\"" + Card->Title.ToString() + "\" (" + FString::Join(Pins, TEXT(", ")) + ")";
	// One source of notes wins: a step note hides the definitions, and definitions hide the engine
	// and saved notes.
	if (Graph.bHasNotes && !Graph.StepText.IsEmpty())
	{
		Line += "; step note: " + Graph.StepText.ToString();
	}
	else if (Graph.DefinitionLines.Num() > 0)
	{
		// The branch is chosen by DefinitionLines but prints ShownDefinitionLines, so definitions
		// of which none is shown add nothing to the line.
		for (const FNorvaLabNoteLine& Definition : Graph.ShownDefinitionLines)
		{
			Line += "; " + Definition.Label.ToString() + ": " + Definition.Value.ToString();
		}
	}
	else
	{
		if (!Graph.WhatHappenedNote.IsEmpty())
		{
			Line += "; What the engine did: " + Graph.WhatHappenedNote.ToString();
		}
		if (!Graph.SavedNoteText.IsEmpty())
		{
			Line += "; Saved: " + Graph.SavedNoteText.ToString();
		}
	}
	if (!Graph.CppLine.IsEmpty())
	{
		Line += "; C++: " + Graph.CppLine;
	}
	return Line;
}

FAutoConsoleCommand PanelCommand(TEXT("demo.panel"),
	TEXT("Prints what player 1's engine panel shows (player=N picks another local player): in the dock or as its screen, the card with "
		 "its pins, the notes and the C++ line. F6 opens and closes the panel."),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args) {
		int32 Index = 0;
		// "player=" is seven characters, so Mid(7) leaves the number: "player=1" gives 1. Without
		// an argument Index stays 0, the first local player.
		if (Args.Num() > 1 || (Args.Num() == 1 && (!Args[0].StartsWith(TEXT("player=")) || !LexTryParseString(Index, *Args[0].Mid(7)) || Index < 0)))
		{
			NorvaDemo::GetTerminal().PrintLine("demo.panel: give at most player=N");
			return;
		}
		// Each lookup passes a null on to the next, so the one check on Player covers a missing
		// world and game instance too.
		UWorld* World = NorvaDemo::GetConsoleWorld();
		UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
		ULocalPlayer* Player = GameInstance ? GameInstance->GetLocalPlayerByIndex(Index) : nullptr;
		if (!Player)
		{
			NorvaDemo::GetTerminal().PrintLine(FString::Printf(TEXT("demo.panel: there is no local player %d"), Index));
			return;
		}
		// The screen, when open, stands over everything of the dock.
		const UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
		// The cast gives null for another kind of top screen. That case, and a panel screen
		// without a graph, go on to the dock below.
		if (const UNorvaLabDockPanelScreen* Screen = Stack ? Cast<UNorvaLabDockPanelScreen>(Stack->GetTopScreen()) : nullptr)
		{
			if (const UNorvaLabEventGraph* Graph = Screen->GetGraph())
			{
				NorvaDemo::GetTerminal().PrintLine("demo.panel: the panel screen shows " + DescribeGraph(*Graph));
				return;
			}
		}
		const UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(Player);
		// The layout flag must be on and the dock widget must exist; otherwise the panel is
		// reported as closed.
		const UNorvaLabPanel* Panel = Dock && Dock->Layout.bShowPanel && Dock->DockWidget ? Dock->DockWidget->Panel.Get() : nullptr;
		if (!Panel || !Panel->Graph)
		{
			NorvaDemo::GetTerminal().PrintLine(FString::Printf(TEXT("demo.panel: player %d's engine panel is closed"), Index));
			return;
		}
		NorvaDemo::GetTerminal().PrintLine("demo.panel: the dock's panel shows " + DescribeGraph(*Panel->Graph));
	}));
} // namespace
