// A bare window of the window library, titled "bare": what a window with an OpenGL context
// costs before any run-time is in it. The idle benchmark measures csillag against it.
#include <GL/freeglut.h>
#include <GL/gl.h>

namespace {

void bare_display() {
  glClear(GL_COLOR_BUFFER_BIT);
  glutSwapBuffers();
}

}  // namespace

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(640, 400);
  glutCreateWindow("bare");
  glutDisplayFunc(bare_display);
  glutMainLoop();
  return 0;
}
