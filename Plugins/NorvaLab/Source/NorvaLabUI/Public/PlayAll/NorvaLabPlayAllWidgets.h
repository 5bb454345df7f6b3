#pragma once
// What the unattended run hands the autoplay and its input players: a finder
// that turns a script's target name into a Slate widget and a namer for report
// and focus texts; and the texts that tell where a step's object lies from the
// player's eyes and aim when a chapter stops.
//
// Target names are "<kind>.<id>": "Tour.Card", "Screen.Top", "Panel.Copy",
// "Choice.<SkipStep|Chapters|choice id>", "Entry.<menu entry id>",
// "Category.<category id>", "Prompt.<prompt id>", "Row.<row id>" and
// "Part.<widget name>" (the kind without regard to case).

#include "CoreMinimal.h"
#include "Math/Box.h"
#include "UObject/WeakObjectPtr.h"

class SWidget;
class ULocalPlayer;
class UNorvaLabGuideStep;
class UWidget;

/** The player's widget of the target name; null when it is not there or not shown. Needs the player's dock. */
TSharedPtr<SWidget> FindNamedWidget(const TWeakObjectPtr<ULocalPlayer>& Player, FName Name);

/** The widget of an "Entry", "Category", "Prompt", "Row" or "Part" name on the player's open screens. */
UWidget* FindWidgetPart(FName Name, const ULocalPlayer* Player);

/** "Entry.<id>" inside a menu entry, "Row.<id>" inside a row; else the innermost UMG widget, or the Slate type. */
FString LabelSlateWidget(const TSharedRef<SWidget>& Widget);

/** The world box and label of a step that points at an actor; false for any other target. */
bool ResolveTargetBox(const UNorvaLabGuideStep* Step, const ULocalPlayer* Player, FBox& OutBox, FText& OutLabel);

/** The label, or "the step's object" when it is empty. */
FString DescribeTargetName(const FText& Label);

/** Where the step's object lies from the eyes, where the aim and camera point, what is in reach; empty without a pawn or box. */
FString DescribeStepView(const UNorvaLabGuideStep* Step, const ULocalPlayer* Player);
