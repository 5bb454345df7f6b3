/*
 * Passes the lines and style held by the UMG widget on to its Slate panel. Values set before the
 * panel exists wait in the widget until SynchronizeProperties runs.
 */
#include "Panel/NorvaLabDefinitionGrid.h"

UNorvaLabDefinitionGrid::~UNorvaLabDefinitionGrid() { MyGrid.Reset(); }

void UNorvaLabDefinitionGrid::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	// A reference kept here would hold the released panel alive.
	MyGrid.Reset();
}

void UNorvaLabDefinitionGrid::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyGrid)
	{
		MyGrid->Style = Style;
		MyGrid->ApplyStyle();
		MyGrid->SetLines(Lines);
	}
}

TSharedRef<SWidget> UNorvaLabDefinitionGrid::RebuildWidget()
{
	MyGrid = SNew(SNorvaLabDefinitionGrid);
	return MyGrid.ToSharedRef();
}
