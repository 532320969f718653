// The view's door to the parents' window: the current folder and own-pictures mode go in, the
// mode comes back switched as the parent leaves it.
#include "parents/parents_door.h"
#include "view/PiboView.h"

void CPiboView::OnViewForParents() {
    pibo::parents::ParentsVisit visit;
    visit.folder = AfxGetCurrentDirectory().str();
    visit.ownPictures = m_bOwnPictures != FALSE;
    visit.setOwnPictures = [this](bool on) { m_bOwnPictures = on ? TRUE : FALSE; };
    pibo::parents::OpenParentsWindow(visit);
}

void CPiboView::OnUpdateViewForParents(CCmdUI* pCmdUI) {
    pCmdUI->Enable(pibo::parents::ParentsWindowAvailable());
}
