#pragma once
// "What the engine did": the newest event the event subsystem recorded for
// the widget's local player (or one its host pins) as a node card, a dashed
// connector to the notes (what happened, what was saved, definitions, the
// tour step's note) and the card's C++ line with a Copy button. The dock
// shows it compact; the panel screen in a narrow, medium or wide form with
// a side widget beside or under it. Every change comes from an event, a
// host call or the theme; game thread only.

#include "CoreMinimal.h"
#include "Events/NorvaLabCardSource.h"
#include "Events/NorvaLabEventRecord.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabEventGraph.generated.h"

class UBorder;
class UHorizontalBox;
class ULocalPlayer;
class USizeBox;
class UTextBlock;
class UVerticalBox;
class UNorvaLabDashLine;
class UNorvaLabDefinitionGrid;
class UNorvaLabNodeCard;
class UNorvaLabEventSubsystem;
class UNorvaLabGuideSubsystem;
class UNorvaSettingsCoreUIButton;
class UNorvaSettingsCoreUIText;

UCLASS()
class UNorvaLabEventGraph : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Shows the record, or the empty state for null. */
	void ShowRecord(const FNorvaLabEventRecord* Record);
	/** The pinned record while the player's list still holds it, else the newest one that is not background. */
	void Refresh();
	/** Shows the player's record with this serial until a new record arrives. */
	void PinRecord(int32 Serial);
	/** The dock's form (true) or the panel screen's. */
	void SetCompact(bool bInCompact);
	/** The panel screen's form (0 narrow, 1 medium, 2 wide) and content width; the theme again only when either changed. */
	void SetPanelLayout(uint8 InForm, float InWidth);
	/** The host's widget beside or under the card row; may be null. */
	void SetSide(UWidget* InSide);
	/** The owning local player's index; 0 without one. */
	int32 GetLocalPlayerIndex() const;
	/** The Copy button: the C++ line to the clipboard, the player event and a toast; nothing for an empty line. */
	void CopyCppLine();

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

	UPROPERTY(Transient) UNorvaLabNodeCard* Card = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIText* EmptyText = nullptr;
	UPROPERTY(Transient) UHorizontalBox* CardRow = nullptr;
	UPROPERTY(Transient) UVerticalBox* Notes = nullptr;
	UPROPERTY(Transient) USizeBox* NotesBeside = nullptr;
	UPROPERTY(Transient) USizeBox* NotesUnder = nullptr;
	UPROPERTY(Transient) USizeBox* SideBeside = nullptr;
	UPROPERTY(Transient) USizeBox* SideUnder = nullptr;
	UPROPERTY(Transient) UWidget* Side = nullptr;
	UPROPERTY(Transient) UBorder* WhatNote = nullptr;
	UPROPERTY(Transient) UBorder* SavedNote = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIText* WhatLabel = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIText* WhatText = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIText* SavedLabel = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIText* SavedText = nullptr;
	/** What label, What body, Saved label, Saved body. */
	UPROPERTY(Transient) TArray<USizeBox*> NoteLines;
	UPROPERTY(Transient) USizeBox* DefinitionBox = nullptr;
	UPROPERTY(Transient) UBorder* DefinitionNote = nullptr;
	UPROPERTY(Transient) UNorvaLabDefinitionGrid* DefinitionGrid = nullptr;
	UPROPERTY(Transient) USizeBox* StepNoteBox = nullptr;
	UPROPERTY(Transient) UBorder* StepNote = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIText* StepNoteText = nullptr;
	UPROPERTY(Transient) UNorvaLabDashLine* Connector = nullptr;
	UPROPERTY(Transient) USizeBox* BindBox = nullptr;
	UPROPERTY(Transient) UHorizontalBox* BindRow = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIText* BindLabel = nullptr;
	UPROPERTY(Transient) UTextBlock* BindText = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIButton* CopyButton = nullptr;
	UPROPERTY(Transient) UTextBlock* CodeText = nullptr;

	/** The record's definition lines (none while a step note shows); ShownDefinitionLines is what the form keeps of them. */
	TArray<FNorvaLabNoteLine> DefinitionLines;
	TArray<FNorvaLabNoteLine> ShownDefinitionLines;
	/** The catalog card's C++ line of the record on show; empty when none. */
	FString CppLine;
	FText WhatHappenedNote;
	FText SavedNoteText;
	/** The active tour step's note for this player; it hides the other notes. */
	FText StepText;
	/** 0 follows the newest record. */
	int32 PinnedSerial = 0;
	bool bCompact = true;
	bool bHasNotes = false;
	/** 0 narrow, 1 medium, 2 wide. */
	uint8 PanelForm = 2;
	/** Slate units; 0 is not given. */
	float ContentWidth = 0.f;

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;

private:
	UBorder* AddNoteBox(const FText& LabelText, UNorvaSettingsCoreUIText*& OutLabel, UNorvaSettingsCoreUIText*& OutBody);
	/** Which notes show, from the lines the form keeps; the grid gets those lines. */
	void UpdateNotes();
	void UpdateDefinitionGrid();
	void ApplyPanelLayout(const FNorvaSettingsCoreUIThemeView& View);
	void HandleEventRecorded(const FNorvaLabEventRecord& Record);
	UNorvaLabEventSubsystem* GetEvents() const;
	UNorvaLabGuideSubsystem* GetGuide() const;
	/** The owning local player, else the game's player at the graph's index. */
	ULocalPlayer* GetLocalPlayer() const;

	FDelegateHandle RecordedHandle;
	FDelegateHandle CardsChangedHandle;
	FDelegateHandle GuideChangedHandle;
};
